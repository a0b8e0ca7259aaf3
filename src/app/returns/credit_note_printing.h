#pragma once

// A credit note's first print: archived as docs/<CN number>.txt and sent to the receipt
// printer as one job, the drawer pulse at its head when cash goes out of the drawer and the
// drawer is set up. A reprint sends the archive, without the pulse.

class QWidget;

namespace tovel {

struct AppContext;
struct CreditNote;

// Throws GeneratorError, ArchiveError or the printer's PrintError.
void print_credit_note(AppContext& ctx, const CreditNote& note);

// The same for a note already stored: a failure is logged and told in a box over `owner`,
// which says how to print it later.
void print_stored_credit_note(AppContext& ctx, QWidget* owner, const CreditNote& note);

} // namespace tovel
