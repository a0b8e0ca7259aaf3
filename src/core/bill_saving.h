#pragma once

// Saving a finished bill: stock, customer and bill row in one transaction on a connection of
// its own, all or nothing.

#include "core/bill_codecs.h"

#include <QDateTime>
#include <QString>
#include <vector>

namespace tovel {

struct BillToSave {
    QString bill_no;
    QString e_id;                     // as the window shows it
    QString c_num, c_name, c_mail;    // as typed; blanks around them are dropped
    std::vector<BillItem> items;      // in table order
    double total = 0.0;               // stored unrounded
    double net_total = 0.0;           // stored two-place rounded
    QString payment_method;           // already encoded
};

// Saves `bill` into the store file at `store_path`. A bill number not yet stored gets a new
// row dated "dd-MM-yyyy HH:mm:ss"; a stored one is rewritten, dated by the day alone, and the
// stock of its stored items is given back first, so that stock ends reduced once by the bill
// as last saved. Throws (DbError, BillDetailsError) after rolling everything back.
void save_bill(const QString& store_path, const BillToSave& bill, const QDateTime& now);

} // namespace tovel
