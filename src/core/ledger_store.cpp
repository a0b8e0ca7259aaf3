#include "core/ledger_store.h"

#include "core/database.h"

namespace tovel {

void write_ledger_lines(Database& db, const QString& bill_no, const std::vector<LedgerLine>& lines)
{
    db.prepare("DELETE FROM bill_line WHERE bill_no = ?").bind(1, bill_no).run();
    Statement st = db.prepare(
        "INSERT INTO bill_line(bill_no, position, product_id, description, hsn, quantity, unit_price, gst_rate, "
        "amount, discount, taxable, cgst, sgst, igst) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const LedgerLine& line : lines) {
        st.bind(1, bill_no).bind(2, line.position);
        bind_line_figures(st, 3, line);
        st.run();
        st.reset();
    }
}

std::vector<LedgerLine> read_ledger_lines(Database& db, const QString& bill_no)
{
    Statement st = db.prepare("SELECT position, product_id, description, hsn, quantity, unit_price, gst_rate, amount, "
                              "discount, taxable, cgst, sgst, igst FROM bill_line WHERE bill_no = ? ORDER BY position");
    st.bind(1, bill_no);
    std::vector<LedgerLine> lines;
    while (st.step()) {
        LedgerLine& line = lines.emplace_back();
        line.bill_no = bill_no;
        line.position = static_cast<int>(st.integer(0));
        read_line_figures(st, 1, line);
    }
    return lines;
}

bool stored_before_ledger(Database& db, const QString& bill_no)
{
    Statement st = db.prepare("SELECT 1 FROM bill_before_ledger WHERE bill_no = ?");
    st.bind(1, bill_no);
    return st.step();
}

} // namespace tovel
