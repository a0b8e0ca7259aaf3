#pragma once

// The registered business a bill is made out to, so that it can claim the tax back: stored
// with the bill in table bill_buyer (bill_no, gstin, legal_name, address, state, the state as
// its two-digit GSTIN code), and with a bill on hold in held_bill_buyer (held_id and the same
// four). A bill to a consumer has no buyer.

#include <QString>
#include <cstdint>
#include <optional>

namespace tovel {

class Database;

struct Buyer {
    QString gstin; // normalised (see gstin.h)
    QString legal_name;
    QString address; // may run over several lines
    QString state;   // "29"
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

// The same for the bill held as `held_id`.
void write_held_buyer(Database& db, std::int64_t held_id, const Buyer& buyer);
std::optional<Buyer> read_held_buyer(Database& db, std::int64_t held_id);

} // namespace tovel
