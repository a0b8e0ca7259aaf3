#include "core/buyer.h"

#include "core/database.h"
#include "core/gstin.h"

namespace tovel {

CheckedBuyer checked_buyer(const Buyer& typed)
{
    CheckedBuyer checked{{normalised_gstin(typed.gstin), typed.legal_name.trimmed(), typed.address.trimmed(),
                          typed.state.trimmed()},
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

void write_buyer(Database& db, const QString& bill_no, const Buyer& buyer)
{
    db.prepare("DELETE FROM bill_buyer WHERE bill_no = ?").bind(1, bill_no).run();
    if (buyer.empty())
        return;
    db.prepare("INSERT INTO bill_buyer(bill_no, gstin, legal_name, address, state) VALUES (?, ?, ?, ?, ?)")
        .bind(1, bill_no)
        .bind(2, buyer.gstin)
        .bind(3, buyer.legal_name)
        .bind(4, buyer.address)
        .bind(5, buyer.state)
        .run();
}

std::optional<Buyer> read_buyer(Database& db, const QString& bill_no)
{
    Statement st = db.prepare("SELECT gstin, legal_name, address, state FROM bill_buyer WHERE bill_no = ?");
    st.bind(1, bill_no);
    if (!st.step())
        return std::nullopt;
    return Buyer{st.text(0), st.text(1), st.text(2), st.text(3)};
}

} // namespace tovel
