#pragma once

// Short ways to put bills and products into a store.

#include "core/database.h"
#include "core/schema.h"

#include <QString>
#include <QVariant>

namespace tovel::testing {

struct StoredBill {
    QVariant bill_no;
    QVariant date = QStringLiteral("05-03-2024 14:07:09");
    QVariant e_id = qint64(2);
    QVariant c_num = QStringLiteral("9876543210");
    QVariant c_name = QStringLiteral("Asha");
    QVariant c_mail = QStringLiteral("asha@example.com");
    QVariant bill_details = QStringLiteral("ID-1: 1");
    QVariant total = 100.0;
    QVariant net_total = 100.0;
    QVariant payment_method = QStringLiteral("Cash: 100.0");
    QVariant payment_status = QStringLiteral("Success");
};

inline void add_bill(Database& db, const StoredBill& b)
{
    db.prepare("INSERT INTO bill(bill_no, date, e_id, c_num, c_name, c_mail, bill_details, total, net_total, "
               "payment_method, payment_status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .bind(1, b.bill_no)
        .bind(2, b.date)
        .bind(3, b.e_id)
        .bind(4, b.c_num)
        .bind(5, b.c_name)
        .bind(6, b.c_mail)
        .bind(7, b.bill_details)
        .bind(8, b.total)
        .bind(9, b.net_total)
        .bind(10, b.payment_method)
        .bind(11, b.payment_status)
        .run();
}

inline void add_product(Database& db, std::int64_t id, const QVariant& discounted_price, const QVariant& gst)
{
    db.prepare("INSERT INTO inventory(product_id, product_name, product_discounted_price, product_gst) "
               "VALUES (?, 'Shirt', ?, ?)")
        .bind(1, id)
        .bind(2, discounted_price)
        .bind(3, gst)
        .run();
}

} // namespace tovel::testing
