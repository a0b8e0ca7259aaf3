#pragma once

// What a return refunds of one sold line: the part of the line's own figures from the ledger
// (amount, discount share, taxable value, CGST, SGST, IGST) that the returned units carry, never a
// new tax sum on today's prices. Units returned in several visits refund the whole line
// exactly, to the paisa, once all of them are back.

#include "core/ledger_store.h"

#include <stdexcept>

namespace tovel {

class RefundError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The refund of `returning` units of `sold` when `returned_before` of its units came back
// earlier. Each figure is that of the first k units, x * k / quantity rounded half up, taken
// at k = before + returning minus that at k = before; the discount share and the taxable value
// follow from the amount, the net and the tax, so amount - discount = taxable + cgst + sgst + igst
// holds for every refund as for the line. Throws RefundError for no units, or more than are
// still returnable.
LineTax line_refund(const LedgerLine& sold, std::int64_t returned_before, std::int64_t returning);

} // namespace tovel
