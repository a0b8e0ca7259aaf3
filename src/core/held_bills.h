#pragma once

// Bills put aside at the till, a customer gone to the trial room say, and brought back later,
// on any till of the store and after a restart. A held bill has no number and has taken no
// stock: it is the bill being rung up, kept whole (rows as rung up, customer, discount texts,
// payment, buyer) until it is brought back or discarded.

#include "core/open_bill.h"

#include <QDateTime>
#include <optional>
#include <vector>

namespace tovel {

class Database;

inline constexpr int held_bills_limit = 20;

namespace hold_messages {
inline const QString saved_already = QStringLiteral("This bill is saved already: press Print to print it again.");
inline const QString exchange = QStringLiteral(
    "Goods taken back are set against this bill: print it, or drop the exchange with F6.");
inline const QString window_not_empty = QStringLiteral("Hold or print the bill in the window first.");
inline const QString none_held = QStringLiteral("No bills are on hold.");
inline const QString gone = QStringLiteral("That bill is no longer on hold.");
inline const QString discard_question = QStringLiteral("Are you sure you want to discard the selected held bill?");
} // namespace hold_messages

struct HeldBillSummary {
    std::int64_t id = 0;
    QDateTime held_at;
    QString c_num, c_name;
    std::int64_t items = 0; // rows
    double amount = 0.0;    // the net total
};

// Keeps `bill` as held at `at`, without its number. False, and nothing stored, when
// held_bills_limit bills are held already.
bool store_held_bill(Database& db, const OpenBill& bill, const QDateTime& at);

// The held bills, oldest first.
std::vector<HeldBillSummary> list_held_bills(Database& db);

// The held bill `id` as it was held, taken out of the store; nothing when it is no longer
// held (another till brought it back or discarded it).
std::optional<OpenBill> take_held_bill(Database& db, std::int64_t id);

void discard_held_bill(Database& db, std::int64_t id);

// "Meera 9123456789", "9123456789", or "no customer" when neither was typed.
QString held_customer(const HeldBillSummary& held);

} // namespace tovel
