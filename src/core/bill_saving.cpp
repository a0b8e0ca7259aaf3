#include "core/bill_saving.h"

#include "core/bill_store.h"
#include "core/customer_store.h"
#include "core/database.h"
#include "core/inventory_store.h"
#include "core/numbers.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace tovel {

namespace {

// The shared connection may be reading at that moment; wait for it rather than fail.
constexpr int busy_wait_ms = 5000;

} // namespace

void save_bill(const QString& store_path, const BillToSave& bill, const QDateTime& now)
{
    // Opening a missing file would make an empty store beside the program.
    if (!QFileInfo::exists(store_path))
        throw DbError("The store " + store_path.toStdString() + " does not exist.");
    Database db(store_path);
    sqlite3_busy_timeout(db.handle(), busy_wait_ms);
    db.exec("PRAGMA synchronous = FULL");
    Transaction transaction(db, Transaction::Mode::Immediate);

    const std::optional<QString> stored = stored_bill_details(db, bill.bill_no);
    if (stored) {
        for (const BillItem& item : read_bill_details(*stored))
            reduce_stock(db, item.product_id, -item.quantity);
    }
    for (const BillItem& item : bill.items)
        reduce_stock(db, item.product_id, item.quantity);

    const QString phone = bill.c_num.trimmed();
    save_customer(db, phone, bill.c_name.trimmed(), bill.c_mail.trimmed());

    SavedBill row{bill.bill_no,
                  now.toString(stored ? QStringLiteral("dd-MM-yyyy") : QStringLiteral("dd-MM-yyyy HH:mm:ss")),
                  bill.e_id,
                  phone,
                  bill.c_name.trimmed(),
                  bill.c_mail.trimmed(),
                  write_bill_details(bill.items),
                  round_trip_text(bill.total),
                  round_trip_text(round2(bill.net_total)),
                  bill.payment_method,
                  QStringLiteral("Success")};
    if (stored)
        rewrite_bill(db, row);
    else
        insert_bill(db, row);
    transaction.commit();
}

} // namespace tovel
