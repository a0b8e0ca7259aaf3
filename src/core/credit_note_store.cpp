#include "core/credit_note_store.h"

#include "core/bill_codecs.h"
#include "core/database.h"
#include "core/inventory_store.h"
#include "core/numbers.h"
#include "core/open_bill.h"
#include "core/store_sql.h"

#include <map>

namespace tovel {

namespace {

bool exists(Database& db, const char* sql, const QString& key)
{
    Statement st = db.prepare(sql);
    st.bind(1, key);
    return st.step();
}

// The units of each key (ledger position, or product id for a bill before the ledger) that
// the bill's notes took back.
template <typename Key>
std::map<Key, std::int64_t> returned_units(Database& db, const QString& bill_no, const char* key_column)
{
    Statement st = db.prepare(std::string("SELECT l.") + key_column
                              + ", SUM(l.quantity) FROM credit_note_line l JOIN credit_note n USING (cn_no)"
                                " WHERE n.bill_no = ? GROUP BY l."
                              + key_column);
    st.bind(1, bill_no);
    std::map<Key, std::int64_t> units;
    while (st.step()) {
        if constexpr (std::is_same_v<Key, int>)
            units[static_cast<int>(st.integer(0))] = st.integer(1);
        else
            units[st.text(0)] = st.integer(1);
    }
    return units;
}

// The products of a bill stored before the ledger, each once with its whole quantity, in the
// order they first appear, at today's price and rate.
std::vector<ReturnableLine> products_as_today(Database& db, const QString& bill_details)
{
    std::vector<ReturnableLine> lines;
    std::map<QString, std::size_t> at;
    for (const BillItem& item : read_bill_details(bill_details)) {
        if (const auto seen = at.find(item.product_id); seen != at.end()) {
            lines[seen->second].sold.quantity += item.quantity;
            continue;
        }
        bool is_number = false;
        const std::int64_t id = item.product_id.toLongLong(&is_number);
        const std::optional<ProductRow> product = is_number ? find_product_by_id(db, id) : std::nullopt;
        if (!product)
            continue;
        // As the till would ring it up today: its selling price, rate, description and HSN.
        BillLine today;
        try {
            today = product_details(*product);
        } catch (const PriceError&) {
            continue;
        }
        const std::optional<double> rate = variant_real(today.gst);
        if (!rate)
            continue;
        at.emplace(item.product_id, lines.size());
        LedgerLine& sold = lines.emplace_back().sold;
        sold.position = static_cast<int>(lines.size());
        sold.product_id = item.product_id;
        sold.description = printed_description(today.description);
        sold.hsn = value_text(today.hsn);
        sold.quantity = item.quantity;
        sold.unit_price = to_paise(today.price);
        sold.gst_rate = gst_rate(*rate);
    }
    for (ReturnableLine& line : lines)
        line.sold.tax = line_tax(line.sold.unit_price * line.sold.quantity, 0, line.sold.gst_rate);
    return lines;
}

} // namespace

std::optional<ReturnableBill> returnable_bill(Database& db, const QString& bill_no)
{
    Statement st = db.prepare("SELECT date, bill_details FROM bill WHERE bill_no = ?");
    st.bind(1, bill_no);
    if (!st.step()) {
        if (exists(db, "SELECT 1 FROM cancelled_bill WHERE bill_no = ?", bill_no))
            throw RefundError("The bill " + bill_no.toStdString() + " was cancelled: nothing of it can be returned.");
        return std::nullopt;
    }
    ReturnableBill bill;
    bill.bill_no = bill_no;
    bill.date = st.text(0);
    const QString details = st.text(1);
    bill.before_ledger = stored_before_ledger(db, bill_no);
    if (bill.before_ledger) {
        bill.lines = products_as_today(db, details);
        const auto returned = returned_units<QString>(db, bill_no, "product_id");
        for (ReturnableLine& line : bill.lines)
            if (const auto back = returned.find(line.sold.product_id); back != returned.end())
                line.returned = back->second;
    } else {
        const auto returned = returned_units<int>(db, bill_no, "bill_position");
        for (LedgerLine& sold : read_ledger_lines(db, bill_no)) {
            const auto back = returned.find(sold.position);
            bill.lines.push_back({std::move(sold), back == returned.end() ? 0 : back->second});
        }
    }
    return bill;
}

void write_credit_note(Database& db, const CreditNote& note)
{
    Statement row = db.prepare("INSERT INTO credit_note(cn_no, made_at, e_id, bill_no, bill_date, refund_mode, refund, "
                               "set_off, against_bill, before_ledger, till) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    row.bind(1, note.cn_no)
        .bind(2, note.made_at)
        .bind(3, numeric_value(db.dialect(), note.e_id))
        .bind(4, note.bill_no)
        .bind(5, note.bill_date)
        .bind(6, note.refund_mode)
        .bind(7, note.refund)
        .bind(8, note.set_off)
        .bind(10, note.before_ledger ? 1 : 0);
    // NULL, not an empty text, for what is not there.
    const auto bind_text = [&row](int index, const QString& text) {
        if (text.isEmpty())
            row.bind_null(index);
        else
            row.bind(index, text);
    };
    bind_text(9, note.against_bill);
    bind_text(11, note.till);
    row.run();
    Statement st = db.prepare(
        "INSERT INTO credit_note_line(cn_no, position, bill_position, product_id, description, hsn, quantity, "
        "unit_price, gst_rate, amount, discount, taxable, cgst, sgst, igst) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const CreditNoteLine& line : note.lines) {
        st.bind(1, note.cn_no).bind(2, line.position);
        if (line.bill_position)
            st.bind(3, *line.bill_position);
        else
            st.bind_null(3);
        bind_line_figures(st, 4, line);
        st.run();
        st.reset();
    }
}

void rewrite_set_off(Database& db, const CreditNote& note)
{
    db.prepare("UPDATE credit_note SET refund = ?, set_off = ?, against_bill = ? WHERE cn_no = ?")
        .bind(1, note.refund)
        .bind(2, note.set_off)
        .bind(3, note.against_bill)
        .bind(4, note.cn_no)
        .run();
}

std::optional<CreditNote> read_credit_note(Database& db, const QString& cn_no)
{
    Statement row = db.prepare("SELECT made_at, e_id, bill_no, bill_date, refund_mode, refund, set_off, against_bill, "
                               "before_ledger, till FROM credit_note WHERE cn_no = ?");
    row.bind(1, cn_no);
    if (!row.step())
        return std::nullopt;
    CreditNote note;
    note.cn_no = cn_no;
    note.made_at = row.text(0);
    note.e_id = value_text(row.value(1));
    note.bill_no = row.text(2);
    note.bill_date = row.text(3);
    note.refund_mode = row.text(4);
    note.refund = row.integer(5);
    note.set_off = row.integer(6);
    note.against_bill = row.is_null(7) ? QString() : row.text(7);
    note.before_ledger = row.integer(8) != 0;
    note.till = row.is_null(9) ? QString() : row.text(9);
    Statement st = db.prepare(
        "SELECT position, bill_position, product_id, description, hsn, quantity, unit_price, "
        "gst_rate, amount, discount, taxable, cgst, sgst, igst FROM credit_note_line WHERE cn_no = ? "
        "ORDER BY position");
    st.bind(1, cn_no);
    while (st.step()) {
        CreditNoteLine& line = note.lines.emplace_back();
        line.position = static_cast<int>(st.integer(0));
        if (!st.is_null(1))
            line.bill_position = static_cast<int>(st.integer(1));
        read_line_figures(st, 2, line);
    }
    return note;
}

std::vector<QString> credit_notes_of_bill(Database& db, const QString& bill_no)
{
    Statement st = db.prepare("SELECT cn_no FROM credit_note WHERE bill_no = ?1 OR against_bill = ?1 "
                              "ORDER BY CAST(substr(cn_no, 3) AS INTEGER)");
    st.bind(1, bill_no);
    std::vector<QString> numbers;
    while (st.step())
        numbers.push_back(st.text(0));
    return numbers;
}

std::optional<QString> credit_note_against(Database& db, const QString& bill_no)
{
    Statement st = db.prepare("SELECT cn_no FROM credit_note WHERE against_bill = ?");
    st.bind(1, bill_no);
    if (!st.step())
        return std::nullopt;
    return st.text(0);
}

} // namespace tovel
