#include "core/product_form.h"

#include "core/numbers.h"
#include "core/text_rules.h"

namespace tovel {

namespace {

struct Unreadable {
    QString what;
};

double amount(const QString& text, const char* field)
{
    const std::optional<double> value = read_amount(text);
    if (!value)
        throw Unreadable{QStringLiteral("cannot read the %1 \"%2\" as a decimal number").arg(field, text)};
    return *value;
}

double amount_or(const QString& text, double fallback, const char* field)
{
    return text.isEmpty() ? fallback : amount(text, field);
}

std::int64_t whole(const QString& text, const char* field)
{
    const std::optional<std::int64_t> value = parse_int(text);
    if (!value)
        throw Unreadable{QStringLiteral("cannot read the %1 \"%2\" as a whole number").arg(field, text)};
    return *value;
}

FormCheck refused(QString message, int focus = -1)
{
    FormCheck check;
    check.outcome = FormCheck::Outcome::Refused;
    check.message = std::move(message);
    check.focus = focus;
    return check;
}

} // namespace

FormCheck check_product_form(const ProductFields& fields, ProductFormKind kind)
{
    const bool add = kind == ProductFormKind::Add;
    ProductFields f = fields;
    f[inv::product_id] = f[inv::product_id].trimmed().toUpper();
    for (int c : {inv::product_name, inv::product_brand, inv::product_size, inv::product_color, inv::gender,
                  inv::supplier_name})
        f[c] = format_name(f[c]);
    f[inv::supplier_mail] = f[inv::supplier_mail].trimmed();

    if (add) {
        for (int c : {inv::product_id, inv::product_name, inv::product_hsn, inv::product_brand, inv::product_mrp,
                      inv::product_gst, inv::product_size, inv::product_color})
            if (f[c].isEmpty())
                return refused(QStringLiteral("Please fill all the required fields."));
    }

    FormCheck check;
    check.product.resize(inventory_columns.size());
    ProductRow& p = check.product;
    try {
        const double mrp = amount(f[inv::product_mrp], "MRP");
        const double gst = amount(f[inv::product_gst], "GST");
        const QString& stock = f[inv::product_stock];
        p[inv::product_stock] = QVariant::fromValue<qint64>(add && stock.isEmpty() ? default_stock
                                                                                   : whole(stock, "stock"));
        const double price = amount_or(f[inv::product_discounted_price], mrp, "discounted price");
        p[inv::product_cost] = amount_or(f[inv::product_cost], mrp, "cost");
        p[inv::product_mrp] = mrp;
        p[inv::product_gst] = gst;
        p[inv::product_discounted_price] = price;
        if (price > mrp)
            return refused(add ? QStringLiteral("Discount cannot be more than MRP.")
                               : QStringLiteral("Discounted price cannot be more than MRP."),
                           inv::product_discounted_price);
        if (gst > 100)
            return refused(QStringLiteral("GST cannot be more than 100%."), inv::product_gst);
    } catch (const Unreadable& e) {
        check.outcome = FormCheck::Outcome::Failed;
        check.message = store_failure_message;
        check.failure = e.what;
        return check;
    }

    for (int c : {inv::product_id, inv::product_name, inv::product_hsn, inv::product_brand, inv::product_size,
                  inv::product_color, inv::supplier_phone, inv::supplier_name, inv::supplier_mail})
        p[c] = f[c];
    p[inv::gender] = f[inv::gender].isEmpty() ? default_gender : f[inv::gender];
    return check;
}

} // namespace tovel
