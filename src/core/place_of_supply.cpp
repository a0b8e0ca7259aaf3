#include "core/place_of_supply.h"

#include "core/database.h"

namespace tovel {

Supply BillSupply::supply() const
{
    return !store_state.isEmpty() && !place_of_supply.isEmpty() && store_state != place_of_supply ? Supply::InterState
                                                                                                  : Supply::IntraState;
}

BillSupply bill_supply(const QString& store_state, const Buyer& buyer)
{
    return {store_state, buyer.empty() ? store_state : buyer.state};
}

void write_supply(Database& db, const QString& bill_no, const BillSupply& supply)
{
    // The upsert that both SQLite and PostgreSQL take.
    db.prepare("INSERT INTO bill_supply(bill_no, store_state, place_of_supply) VALUES (?, ?, ?) ON CONFLICT (bill_no) "
               "DO UPDATE SET store_state = excluded.store_state, place_of_supply = excluded.place_of_supply")
        .bind(1, bill_no)
        .bind(2, supply.store_state)
        .bind(3, supply.place_of_supply)
        .run();
}

std::optional<BillSupply> read_supply(Database& db, const QString& bill_no)
{
    Statement st = db.prepare("SELECT store_state, place_of_supply FROM bill_supply WHERE bill_no = ?");
    st.bind(1, bill_no);
    if (!st.step())
        return std::nullopt;
    return BillSupply{st.text(0), st.text(1)};
}

} // namespace tovel
