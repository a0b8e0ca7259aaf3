#pragma once

// Where a bill's goods go, which decides CGST and SGST against IGST: the buyer's state when
// the bill has a buyer, else the store's own. It is kept with the bill in table
// bill_supply(bill_no, store_state, place_of_supply), both as two-digit state codes (empty
// when unknown), so that a report reads what held at the sale and never works it out again
// from today's settings. Every bill saved since has a row; a bill saved before has none, and
// was taxed within the state (its ledger lines carry no IGST).

#include "core/buyer.h"
#include "core/gst.h"

#include <QString>
#include <optional>

namespace tovel {

class Database;

struct BillSupply {
    QString store_state;     // "27", from the store's GSTIN at the sale
    QString place_of_supply; // "29"

    // Inter-state when both states are known and differ; a store whose GSTIN names no state
    // sells within its state.
    Supply supply() const;
    bool operator==(const BillSupply&) const = default;
};

// The supply of a bill by a store of `store_state` to `buyer` (empty: a consumer at the counter).
BillSupply bill_supply(const QString& store_state, const Buyer& buyer);

// Replaces the bill's row, inside the caller's transaction.
void write_supply(Database& db, const QString& bill_no, const BillSupply& supply);
// The row of a bill, live or cancelled; nothing for a bill saved before rows were kept.
std::optional<BillSupply> read_supply(Database& db, const QString& bill_no);

} // namespace tovel
