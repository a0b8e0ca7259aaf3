#include "core/bill_saving.h"

#include "core/bill_store.h"
#include "core/buyer.h"
#include "core/credit_note_saving.h"
#include "core/credit_note_store.h"
#include "core/customer_store.h"
#include "core/database.h"
#include "core/inventory_store.h"
#include "core/ledger_store.h"
#include "core/numbers.h"
#include "core/place_of_supply.h"
#include "core/save_token.h"
#include "core/store_ids.h"
#include "core/store_writing.h"
#include "core/tills.h"

#include <map>

namespace tovel {

namespace {

// The credit note of an exchange set against the bill: made with the bill's first save; a
// bill saved again keeps its note and sets against it what its new net total takes.
SetOff set_exchange_against(Database& db, const OpenBill& bill, const QString& bill_no, bool stored,
                            const QDateTime& now, CreditNote* credit_note)
{
    std::optional<CreditNote> note;
    if (stored) {
        if (const auto cn_no = credit_note_against(db, bill_no))
            note = read_credit_note(db, *cn_no);
    }
    const bool fresh = !note;
    if (fresh) {
        note = prepare_credit_note(db, *bill.exchange, now);
        note->till = bill.till; // taken back where the bill is rung up
    }
    set_against(*note, bill_no, net_total_paise(bill));
    if (fresh)
        store_credit_note(db, *note);
    else
        rewrite_set_off(db, *note);
    if (credit_note)
        *credit_note = *note;
    return {note->cn_no, note->set_off};
}

// A bill whose first save went through unanswered and which has been cancelled since: nothing
// more is stored, and the caller gets its number and the credit note of its exchange as stored.
QString stored_before(Database& db, const OpenBill& bill, const QString& bill_no, CreditNote* credit_note)
{
    const auto cn_no = credit_note && bill.exchange ? credit_note_against(db, bill_no) : std::nullopt;
    if (const auto note = cn_no ? read_credit_note(db, *cn_no) : std::nullopt)
        *credit_note = *note;
    return bill_no;
}

QString save_once(Database& db, const OpenBill& bill, std::vector<LedgerLine> lines, const QDateTime& now,
                  CreditNote* credit_note)
{
    Transaction transaction(db, Transaction::Mode::Immediate);

    std::optional<QString> stored = bill.stored_no.isEmpty() ? std::nullopt : stored_bill_details(db, bill.stored_no);
    QString bill_no = stored ? bill.stored_no : get_bill_number(db);
    if (!stored) {
        // Stored before, its answer lost: the bill is saved again in place, as a stored bill is,
        // so that the receipt printed now and the store agree even after an edit in the window.
        if (const std::optional<QString> earlier = claim_save_token(db, bill.save_token, bill_no)) {
            stored = stored_bill_details(db, *earlier);
            if (!stored)
                return stored_before(db, bill, *earlier, credit_note);
            bill_no = *earlier;
        }
    }
    // The writes from here on go to a server in one round trip with the commit.
    db.defer_writes();
    // What each product's stock gives back for the bill as stored before, less what it takes now.
    std::map<QString, std::int64_t> taken;
    if (stored) {
        for (const BillItem& item : read_bill_details(*stored))
            taken[item.product_id] -= item.quantity;
    }
    const std::vector<BillItem> items = bill.table.items();
    for (const BillItem& item : items)
        taken[item.product_id] += item.quantity;
    std::erase_if(taken, [](const auto& change) { return change.second == 0; });
    reduce_stock(db, taken);

    OpenBill paid = bill;
    if (bill.exchange)
        paid.set_off = set_exchange_against(db, bill, bill_no, stored.has_value(), now, credit_note);

    const QString phone = bill.c_num.trimmed();
    save_customer(db, phone, bill.c_name.trimmed(), bill.c_mail.trimmed());

    SavedBill row{bill_no,
                  now.toString(stored ? QStringLiteral("dd-MM-yyyy") : QStringLiteral("dd-MM-yyyy HH:mm:ss")),
                  bill.e_id,
                  phone,
                  bill.c_name.trimmed(),
                  bill.c_mail.trimmed(),
                  write_bill_details(items),
                  round_trip_text(bill.table.total()),
                  round_trip_text(round2(bill.net_total)),
                  payment_method_text(paid),
                  QStringLiteral("Success")};
    for (LedgerLine& line : lines)
        line.bill_no = bill_no;
    if (stored) {
        rewrite_bill(db, row);
        write_ledger_lines(db, bill_no, lines);
    } else {
        insert_bill(db, row);
        insert_ledger_lines(db, bill_no, lines);
    }
    if (stored || !bill.buyer.empty())
        write_buyer(db, bill_no, bill.buyer);
    write_supply(db, bill_no, supply_of(bill));
    write_bill_till(db, bill_no, bill.till);
    transaction.commit();
    return bill_no;
}

} // namespace

QString save_bill(Database& db, const OpenBill& bill, const QDateTime& now, CreditNote* credit_note)
{
    // The figures first: a rate that is not a number stops the save before it writes anything.
    const std::vector<LedgerLine> lines = ledger_lines(bill, QString());
    return retry_on_conflict([&] { return save_once(db, bill, lines, now, credit_note); });
}

QString save_bill(const StoreAddress& store, const OpenBill& bill, const QDateTime& now, CreditNote* credit_note)
{
    return save_bill(*open_store_to_write(store), bill, now, credit_note);
}

QString save_bill(const QString& store_path, const OpenBill& bill, const QDateTime& now, CreditNote* credit_note)
{
    return save_bill(StoreAddress{store_path, {}}, bill, now, credit_note);
}

QString save_till_bill(Database& shared, const OpenBill& bill, const QDateTime& now, CreditNote* credit_note)
{
    if (shared.address().on_server())
        return save_bill(shared, bill, now, credit_note);
    return save_bill(shared.address(), bill, now, credit_note);
}

} // namespace tovel
