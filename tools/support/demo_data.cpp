#include "support/demo_data.h"

#include "support/garments.h"

#include "core/database.h"
#include "core/employee_store.h"
#include "core/inventory_store.h"
#include "core/numbers.h"
#include "core/passwords.h"
#include "core/store_ids.h"
#include "core/text_rules.h"

namespace tovel {

void add_demo_products(Database& db)
{
    const auto& kinds = garment_kinds();
    const auto& colours = garment_colours();
    const auto& sups = suppliers();
    Transaction tx(db);
    RowWriter writer = product_writer(db);
    std::int64_t id = get_available_product_id(db);
    for (int i = 0; i < 30; ++i, ++id) {
        const GarmentKind& kind = kinds[static_cast<size_t>(i) % kinds.size()];
        const QString& size = kind.sizes[(i / 2) % kind.sizes.size()];
        const double span = (kind.mrp_high - kind.mrp_low) * ((i * 7) % 10) / 10.0;
        const double mrp = shop_price(kind.mrp_low + span);
        const double price = i % 3 == 0 ? mrp : shop_price(mrp * (1.0 - 0.05 * (1 + i % 6)));
        const Supplier& sup = sups[static_cast<size_t>(i) % sups.size()];
        writer.insert({qint64(id), format_name(kind.name), kind.hsn,
                       format_name(kind.brands[(i / 3) % kind.brands.size()]), format_name(size),
                       format_name(colours[(i * 7) % colours.size()]), qint64(5 + (i * 13) % 40), mrp, price,
                       garment_gst(price), format_name(kind.gender), round2(price * 0.55),
                       QString::fromLatin1(sup.phone), format_name(sup.name), QString::fromLatin1(sup.mail)});
    }
    tx.commit();
}

void add_demo_cashier(Database& db, const QString& password)
{
    insert_employee(db, {qint64(get_available_emp_id(db)), QStringLiteral("cashier"), QStringLiteral("Ravi Kumar"),
                         QStringLiteral("ravi.kumar@example.in"), QStringLiteral("9812345678"),
                         QStringLiteral("14 Gandhi Nagar\nBengaluru 560009"), hash_password(password),
                         QStringLiteral("Employee")});
}

} // namespace tovel
