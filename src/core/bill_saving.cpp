#include "core/bill_saving.h"

#include "core/bill_store.h"
#include "core/buyer.h"
#include "core/customer_store.h"
#include "core/database.h"
#include "core/inventory_store.h"
#include "core/ledger_store.h"
#include "core/numbers.h"
#include "core/place_of_supply.h"
#include "core/store_ids.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace tovel {

namespace {

// Other tills and the shared connection hold the store only for one short transaction each:
// a save waits for them rather than fail.
constexpr int busy_wait_ms = 60'000;

} // namespace

QString save_bill(const QString& store_path, const OpenBill& bill, const QDateTime& now)
{
    // Opening a missing file would make an empty store beside the program.
    if (!QFileInfo::exists(store_path))
        throw DbError("The store " + store_path.toStdString() + " does not exist.");
    // The figures first: a rate that is not a number stops the save before it writes anything.
    std::vector<LedgerLine> lines = ledger_lines(bill, QString());
    Database db(store_path);
    sqlite3_busy_timeout(db.handle(), busy_wait_ms);
    db.exec("PRAGMA synchronous = FULL");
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
    write_supply(db, bill_no, supply_of(bill));
    transaction.commit();
    return bill_no;
}

} // namespace tovel
