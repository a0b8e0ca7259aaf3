#include "core/buyer.h"

#include "core/database.h"
#include "core/gstin.h"

namespace tovel {

CheckedBuyer checked_buyer(const Buyer& typed)
{
    CheckedBuyer checked{
        {normalised_gstin(typed.gstin), typed.legal_name.trimmed(), typed.address.trimmed(), typed.state.trimmed()},
        std::nullopt};
    const Buyer& b = checked.buyer;
    if (b.gstin.isEmpty() && b.legal_name.isEmpty() && b.address.isEmpty())
        return {};
    if (const std::optional<QString> problem = gstin_problem(b.gstin))
        checked.problem = *problem;
    else if (b.legal_name.isEmpty())
        checked.problem = QStringLiteral("Please enter the buyer's legal name.");
    else if (b.address.isEmpty())
        checked.problem = QStringLiteral("Please enter the buyer's address.");
    else if (gst_state_name(b.state).isEmpty())
        checked.problem = QStringLiteral("Please choose the buyer's state.");
    return checked;
}

namespace {

// A bill's buyer and a held bill's are kept alike, each table by its own key.
struct BuyerTable {
    const char* remove;
    const char* insert;
    const char* select;
};

const BuyerTable bill_buyers{
    "DELETE FROM bill_buyer WHERE bill_no = ?",
    "INSERT INTO bill_buyer(bill_no, gstin, legal_name, address, state) VALUES (?, ?, ?, ?, ?)",
    "SELECT gstin, legal_name, address, state FROM bill_buyer WHERE bill_no = ?"};

const BuyerTable held_buyers{
    "DELETE FROM held_bill_buyer WHERE held_id = ?",
    "INSERT INTO held_bill_buyer(held_id, gstin, legal_name, address, state) VALUES (?, ?, ?, ?, ?)",
    "SELECT gstin, legal_name, address, state FROM held_bill_buyer WHERE held_id = ?"};

template <typename Key>
void write_row(Database& db, const BuyerTable& table, const Key& key, const Buyer& buyer)
{
    db.prepare(table.remove).bind(1, key).run();
    if (buyer.empty())
        return;
    db.prepare(table.insert)
        .bind(1, key)
        .bind(2, buyer.gstin)
        .bind(3, buyer.legal_name)
        .bind(4, buyer.address)
        .bind(5, buyer.state)
        .run();
}

template <typename Key>
std::optional<Buyer> read_row(Database& db, const BuyerTable& table, const Key& key)
{
    Statement st = db.prepare(table.select);
    st.bind(1, key);
    if (!st.step())
        return std::nullopt;
    return Buyer{st.text(0), st.text(1), st.text(2), st.text(3)};
}

} // namespace

void write_buyer(Database& db, const QString& bill_no, const Buyer& buyer)
{
    write_row(db, bill_buyers, bill_no, buyer);
}

std::optional<Buyer> read_buyer(Database& db, const QString& bill_no)
{
    return read_row(db, bill_buyers, bill_no);
}

void write_held_buyer(Database& db, std::int64_t held_id, const Buyer& buyer)
{
    write_row(db, held_buyers, held_id, buyer);
}

std::optional<Buyer> read_held_buyer(Database& db, std::int64_t held_id)
{
    return read_row(db, held_buyers, held_id);
}

} // namespace tovel
