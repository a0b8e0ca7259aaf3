#include "core/bill_saving.h"

#include "core/bill_store.h"
#include "core/buyer.h"
#include "core/customer_store.h"
#include "core/database.h"
#include "core/inventory_store.h"
#include "core/ledger_store.h"
#include "core/numbers.h"
#include "core/store_ids.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace tovel {

namespace {

// Other tills and the shared connection hold the store only for one short transaction each:
// a save waits for them rather than fail.
constexpr int busy_wait_ms = 60'000;
// A server that ends the save to keep another writer's change (a product edited meanwhile)
// leaves nothing of it behind; the save then runs again from the start.
constexpr int conflict_tries = 20;

QString save_once(Database& db, const OpenBill& bill, std::vector<LedgerLine> lines, const QDateTime& now)
{
    Transaction transaction(db, Transaction::Mode::Immediate);

    const std::optional<QString> stored =
        bill.stored_no.isEmpty() ? std::nullopt : stored_bill_details(db, bill.stored_no);
    const QString bill_no = stored ? bill.stored_no : get_bill_number(db);
    if (stored) {
        for (const BillItem& item : read_bill_details(*stored))
            reduce_stock(db, item.product_id, -item.quantity);
    }
    const std::vector<BillItem> items = bill.table.items();
    for (const BillItem& item : items)
        reduce_stock(db, item.product_id, item.quantity);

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
                  payment_method_text(bill),
                  QStringLiteral("Success")};
    if (stored)
        rewrite_bill(db, row);
    else
        insert_bill(db, row);
    for (LedgerLine& line : lines)
        line.bill_no = bill_no;
    write_ledger_lines(db, bill_no, lines);
    write_buyer(db, bill_no, bill.buyer);
    transaction.commit();
    return bill_no;
}

} // namespace

QString save_bill(Database& db, const OpenBill& bill, const QDateTime& now)
{
    // The figures first: a rate that is not a number stops the save before it writes anything.
    const std::vector<LedgerLine> lines = ledger_lines(bill, QString());
    for (int attempt = 1;; ++attempt) {
        try {
            return save_once(db, bill, lines, now);
        } catch (const DbConflict&) {
            if (attempt == conflict_tries)
                throw;
        }
    }
}

QString save_bill(const StoreAddress& store, const OpenBill& bill, const QDateTime& now)
{
    // Opening a missing file would make an empty store beside the program.
    if (!store.on_server() && !QFileInfo::exists(store.path))
        throw DbError("The store " + store.path.toStdString() + " does not exist.");
    Database db(store);
    if (sqlite3* file = db.handle())
        sqlite3_busy_timeout(file, busy_wait_ms);
    return save_bill(db, bill, now);
}

QString save_till_bill(Database& shared, const OpenBill& bill, const QDateTime& now)
{
    if (shared.address().on_server())
        return save_bill(shared, bill, now);
    return save_bill(shared.address(), bill, now);
}

QString save_bill(const QString& store_path, const OpenBill& bill, const QDateTime& now)
{
    return save_bill(StoreAddress{store_path, {}}, bill, now);
}

} // namespace tovel
