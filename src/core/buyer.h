#pragma once

// The registered business a bill is made out to, so that it can claim the tax back: stored
// with the bill in table bill_buyer (bill_no, gstin, legal_name, address, state, the state as
// its two-digit GSTIN code). A bill to a consumer has no buyer.

#include <QString>
#include <optional>

namespace tovel {

class Database;

struct Buyer {
    QString gstin;       // normalised (see gstin.h)
    QString legal_name;
    QString address;     // may run over several lines
    QString state;       // "29"
    bool empty() const { return gstin.isEmpty(); }
    bool operator==(const Buyer&) const = default;
};

// The details as typed into the buyer form, checked: the GSTIN normalised, blanks around the
// other values dropped. `problem` says in plain words what stops them; all four left empty is
// a bill without a buyer.
struct CheckedBuyer {
    Buyer buyer;
    std::optional<QString> problem;
};
CheckedBuyer checked_buyer(const Buyer& typed);

// Replaces the bill's buyer (none when `buyer` is empty), inside the caller's transaction.
void write_buyer(Database& db, const QString& bill_no, const Buyer& buyer);
// The buyer stored with the bill, live or cancelled; nothing for a bill to a consumer.
std::optional<Buyer> read_buyer(Database& db, const QString& bill_no);

} // namespace tovel
