#pragma once

// The cash drawer hangs on the receipt printer's kick-out connector and opens on a pulse sent
// in a print job. It is set up in config.json:
//     "printer": {"drawer_kick": true}
// Without that key (or with any other value) no job carries the pulse.

#include "core/bill_payment.h"
#include "core/credit_note.h"
#include "core/settings.h"

#include <QByteArray>
#include <QString>

namespace tovel {

// ESC p 0 25 250: pin 2, on for 50 ms, off for 500 ms.
inline const QByteArray drawer_pulse("\x1b\x70\x00\x19\xfa", 5);

bool drawer_kick(const Json& config);

inline const QString drawer_not_opened = QStringLiteral("The cash drawer could not be opened.");

// Whether a bill's payment takes cash into the drawer: the single mode Cash, or a split with
// a cash entry of more than nothing.
bool takes_cash(const Payment& payment);

// Whether a credit note pays money out of the drawer: a refund of more than nothing in cash.
bool refunds_cash(const CreditNote& note);

} // namespace tovel
