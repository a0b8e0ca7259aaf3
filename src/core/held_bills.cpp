#include "core/held_bills.h"

#include "core/database.h"

namespace tovel {

namespace {

const QString time_format = QStringLiteral("yyyy-MM-dd HH:mm:ss");

std::int64_t held_count(Database& db)
{
    Statement st = db.prepare("SELECT COUNT(*) FROM held_bill");
    st.step();
    return st.integer(0);
}

void write_lines(Database& db, std::int64_t id, const BillTable& table)
{
    Statement st = db.prepare(
        "INSERT INTO held_bill_line(held_id, position, product_id, description, qty, price, gst, amount, hsn)"
        " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    int position = 0;
    for (const BillLine& line : table.rows()) {
        st.reset();
        st.bind(1, id)
            .bind(2, ++position)
            .bind(3, line.product_id)
            .bind(4, line.description)
            .bind(5, line.qty)
            .bind(6, line.price)
            .bind(7, line.gst)
            .bind(8, line.amount)
            .bind(9, line.hsn);
        st.run();
    }
}

std::vector<BillLine> read_lines(Database& db, std::int64_t id)
{
    Statement st = db.prepare("SELECT product_id, description, qty, price, gst, amount, hsn FROM held_bill_line"
                              " WHERE held_id = ?1 ORDER BY position");
    st.bind(1, id);
    std::vector<BillLine> lines;
    while (st.step()) {
        BillLine line;
        line.product_id = st.value(0);
        line.description = st.text(1);
        line.qty = st.integer(2);
        line.price = st.real(3);
        line.gst = st.value(4);
        line.amount = st.real(5);
        line.hsn = st.value(6);
        lines.push_back(std::move(line));
    }
    return lines;
}

void delete_held(Database& db, std::int64_t id)
{
    for (const char* sql :
         {"DELETE FROM held_bill_line WHERE held_id = ?1", "DELETE FROM held_bill_buyer WHERE held_id = ?1",
          "DELETE FROM held_bill WHERE held_id = ?1"}) {
        Statement st = db.prepare(sql);
        st.bind(1, id);
        st.run();
    }
}

} // namespace

bool store_held_bill(Database& db, const OpenBill& bill, const QDateTime& at)
{
    // Counted and written in one write transaction, so that two tills cannot pass the limit together.
    Transaction tx(db, Transaction::Mode::Immediate);
    if (held_count(db) >= held_bills_limit)
        return false;
    Statement st = db.prepare(
        "INSERT INTO held_bill(held_at, e_id, c_num, c_name, c_mail, discount_perc, discount_amt, total, total_qty,"
        " net_total, split, mode, mode1, amount1, mode2, amount2)"
        " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16) RETURNING held_id");
    const Payment& p = bill.payment;
    st.bind(1, at.toString(time_format))
        .bind(2, bill.e_id)
        .bind(3, bill.c_num)
        .bind(4, bill.c_name)
        .bind(5, bill.c_mail)
        .bind(6, bill.discount_perc)
        .bind(7, bill.discount_amt)
        .bind(8, bill.table.total())
        .bind(9, bill.table.total_qty())
        .bind(10, bill.net_total)
        .bind(11, std::int64_t(p.split))
        .bind(12, p.mode)
        .bind(13, p.mode1)
        .bind(14, p.amount1)
        .bind(15, p.mode2)
        .bind(16, p.amount2);
    // RETURNING, not last_insert_rowid: the server's store has no such call.
    if (!st.step())
        throw DbError("the held bill was not stored");
    const std::int64_t held_id = st.integer(0);
    st.run();
    write_lines(db, held_id, bill.table);
    write_held_buyer(db, held_id, bill.buyer);
    tx.commit();
    return true;
}

std::vector<HeldBillSummary> list_held_bills(Database& db)
{
    Statement st = db.prepare(
        "SELECT held_id, held_at, c_num, c_name, (SELECT COUNT(*) FROM held_bill_line l WHERE l.held_id = h.held_id),"
        " net_total FROM held_bill h ORDER BY held_at, held_id");
    std::vector<HeldBillSummary> held;
    while (st.step())
        held.push_back({st.integer(0), QDateTime::fromString(st.text(1), time_format), st.text(2), st.text(3),
                        st.integer(4), st.real(5)});
    return held;
}

std::optional<OpenBill> take_held_bill(Database& db, std::int64_t id)
{
    Transaction tx(db, Transaction::Mode::Immediate);
    OpenBill bill;
    double total = 0.0;
    std::int64_t total_qty = 0;
    {
        Statement st = db.prepare(
            "SELECT e_id, c_num, c_name, c_mail, discount_perc, discount_amt, total, total_qty, net_total, split, mode,"
            " mode1, amount1, mode2, amount2 FROM held_bill WHERE held_id = ?1");
        st.bind(1, id);
        if (!st.step())
            return std::nullopt;
        bill.e_id = st.text(0);
        bill.c_num = st.text(1);
        bill.c_name = st.text(2);
        bill.c_mail = st.text(3);
        bill.discount_perc = st.text(4);
        bill.discount_amt = st.text(5);
        total = st.real(6);
        total_qty = st.integer(7);
        bill.net_total = st.real(8);
        bill.payment = Payment{st.integer(9) != 0, st.text(10), st.text(11), st.text(12), st.text(13), st.text(14)};
    }
    bill.table = BillTable(read_lines(db, id), total, total_qty);
    bill.buyer = read_held_buyer(db, id).value_or(Buyer{});
    delete_held(db, id);
    tx.commit();
    return bill;
}

void discard_held_bill(Database& db, std::int64_t id)
{
    Transaction tx(db, Transaction::Mode::Immediate);
    delete_held(db, id);
    tx.commit();
}

QString held_customer(const HeldBillSummary& held)
{
    const QString who = (held.c_name + u' ' + held.c_num).trimmed();
    return who.isEmpty() ? QStringLiteral("no customer") : who;
}

} // namespace tovel
