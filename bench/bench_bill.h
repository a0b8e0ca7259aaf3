#pragma once

// The bill that the saving benchmarks store again and again: three rows of 999.00 at 12 %,
// quantities 1, 2 and 3, the products chosen by the caller, 10 % off the bill.

#include "core/open_bill.h"
#include "core/store_ids.h"

#include <functional>

inline tovel::OpenBill bench_bill(tovel::Database& db, int i, const std::function<qint64(int row)>& product_id)
{
    tovel::OpenBill b;
    b.bill_no = tovel::get_bill_number(db);
    b.e_id = "2";
    b.c_num = QString::number(7000000000LL + i);
    b.c_name = "Bench Customer";
    for (int k = 0; k < 3; ++k) {
        tovel::BillLine line;
        line.product_id = product_id(k);
        line.description = "Brand Item\nBlue/M";
        line.price = 999.0;
        line.amount = 999.0;
        line.gst = 12.0;
        line.hsn = qint64(6205);
        const tovel::BillTable::Added added = b.table.add(line);
        b.table.set_quantity(added.row, 1 + k);
    }
    b.net_total = b.table.total() * 0.9;
    return b;
}
