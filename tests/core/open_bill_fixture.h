#pragma once

// Bills at the till made from a few numbers, as the billing window would have rung them up.

#include "core/open_bill.h"

#include <QString>
#include <QVariant>
#include <vector>

namespace tovel::testing {

struct TillRow {
    std::int64_t id;
    double price;
    std::int64_t qty = 1;
    QVariant gst = 5.0;
    QString description = QStringLiteral("Brand Item\nBlue/M");
    QVariant hsn = qint64(6205);
};

// Each row scanned once and its quantity then set, as the biller does.
inline BillTable till_table(const std::vector<TillRow>& rows)
{
    BillTable table;
    for (const TillRow& r : rows) {
        BillLine line;
        line.product_id = qint64(r.id);
        line.description = r.description;
        line.price = r.price;
        line.amount = r.price;
        line.gst = r.gst;
        line.hsn = r.hsn;
        const BillTable::Added added = table.add(line);
        if (r.qty != 1)
            table.set_quantity(added.row, r.qty);
    }
    return table;
}

// A cash bill of these rows, `net_total` after the discount (the total when not given).
inline OpenBill till_bill(const std::vector<TillRow>& rows, std::optional<double> net_total = std::nullopt)
{
    OpenBill bill;
    bill.bill_no = QStringLiteral("GQP0000001");
    bill.e_id = QStringLiteral("3");
    bill.c_num = QStringLiteral("9123456789");
    bill.table = till_table(rows);
    bill.net_total = net_total.value_or(bill.table.total());
    return bill;
}

} // namespace tovel::testing
