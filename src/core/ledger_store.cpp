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
        st.bind(1, bill_no)
            .bind(2, line.position)
            .bind(3, line.product_id)
            .bind(4, line.description)
            .bind(5, line.hsn)
            .bind(6, line.quantity)
            .bind(7, line.unit_price)
            .bind(8, line.gst_rate)
            .bind(9, line.tax.amount)
            .bind(10, line.tax.discount)
            .bind(11, line.tax.taxable)
            .bind(12, line.tax.cgst)
            .bind(13, line.tax.sgst)
            .bind(14, line.tax.igst);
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
        line.product_id = st.text(1);
        line.description = st.text(2);
        line.hsn = st.text(3);
        line.quantity = st.integer(4);
        line.unit_price = st.integer(5);
        line.gst_rate = st.integer(6);
        line.tax = {st.integer(7), st.integer(8), st.integer(9), st.integer(10), st.integer(11), st.integer(12)};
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
