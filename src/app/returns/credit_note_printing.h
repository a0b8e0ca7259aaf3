#pragma once

// A credit note's first print: archived as docs/<CN number>.txt and sent to the receipt
// printer as one job, the drawer pulse at its head when cash goes out of the drawer and the
// drawer is set up. A reprint sends the archive, without the pulse.

namespace tovel {

struct AppContext;
struct CreditNote;

// Throws GeneratorError, ArchiveError or the printer's PrintError.
void print_credit_note(AppContext& ctx, const CreditNote& note);

} // namespace tovel
