#include "core/ledger_store.h"

#include "core/database.h"

#include <algorithm>
#include <string>

namespace tovel {

void write_ledger_lines(Database& db, const QString& bill_no, const std::vector<LedgerLine>& lines)
{
    db.prepare("DELETE FROM bill_line WHERE bill_no = ?").bind(1, bill_no).run();
    insert_ledger_lines(db, bill_no, lines);
}

void insert_ledger_lines(Database& db, const QString& bill_no, const std::vector<LedgerLine>& lines)
{
    // Many rows to a statement: on a server each statement is a round trip made while the
    // store's write lock is held. 100 rows stay far below either store's parameter limit.
    constexpr std::size_t rows_per_statement = 100;
    constexpr int columns = 14;
    for (std::size_t first = 0; first < lines.size(); first += rows_per_statement) {
        const std::size_t rows = std::min(rows_per_statement, lines.size() - first);
        std::string sql = "INSERT INTO bill_line(bill_no, position, product_id, description, hsn, quantity, "
                          "unit_price, gst_rate, amount, discount, taxable, cgst, sgst, igst) VALUES ";
        for (std::size_t r = 0; r < rows; ++r)
            sql += r ? ", (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)" : "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
        Statement st = db.prepare(sql);
        for (std::size_t r = 0; r < rows; ++r) {
            const LedgerLine& line = lines[first + r];
            const int at = static_cast<int>(r) * columns + 1;
            st.bind(at, bill_no).bind(at + 1, line.position);
            bind_line_figures(st, at + 2, line);
        }
        st.run();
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
