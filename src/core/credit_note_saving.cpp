#include "core/credit_note_saving.h"

#include "core/credit_note_store.h"
#include "core/database.h"
#include "core/inventory_store.h"
#include "core/store_ids.h"
#include "core/store_writing.h"

namespace tovel {

CreditNote prepare_credit_note(Database& db, const ReturnRequest& request, const QDateTime& now)
{
    const std::optional<ReturnableBill> bill = returnable_bill(db, request.bill_no);
    if (!bill)
        throw RefundError("No bill " + request.bill_no.toStdString() + " is stored.");
    CreditNote note = credit_note_of(*bill, request);
    note.cn_no = get_credit_note_number(db);
    note.made_at = now.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss"));
    return note;
}

void store_credit_note(Database& db, const CreditNote& note)
{
    for (const CreditNoteLine& line : note.lines)
        reduce_stock(db, line.product_id, -line.quantity);
    write_credit_note(db, note);
}

CreditNote save_credit_note(const QString& store_path, const ReturnRequest& request, const QDateTime& now)
{
    return save_credit_note(StoreAddress{store_path, {}}, request, now);
}

CreditNote save_credit_note(const StoreAddress& store, const ReturnRequest& request, const QDateTime& now)
{
    const std::unique_ptr<Database> db = open_store_to_write(store);
    return retry_on_conflict([&] {
        // Under the bills' lock on a server: the number and what is returnable are read after
        // every other till's save has committed.
        Transaction transaction(*db, Transaction::Mode::Immediate);
        const CreditNote note = prepare_credit_note(*db, request, now);
        store_credit_note(*db, note);
        transaction.commit();
        return note;
    });
}

} // namespace tovel
