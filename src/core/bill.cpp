#include "core/bill.h"

#include "core/columns.h"
#include "core/numbers.h"
#include "core/text_rules.h"

namespace tovel {

namespace {

bool is_empty(const QVariant& value)
{
    return value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
}

QString field(const std::vector<QVariant>& product, int column)
{
    return format_name(value_text(product.at(column)));
}

} // namespace

double selling_price(const std::vector<QVariant>& product)
{
    const QVariant& discounted = product.at(inv::product_discounted_price);
    const QVariant& chosen = is_empty(discounted) ? product.at(inv::product_mrp) : discounted;
    if (const auto price = variant_real(chosen))
        return *price;
    throw PriceError("The product " + value_text(product.at(inv::product_id)).toStdString()
                     + " has no price that reads as a number.");
}

BillLine product_details(const std::vector<QVariant>& product)
{
    BillLine line;
    line.product_id = product.at(inv::product_id);
    line.description = field(product, inv::product_brand) + u' ' + field(product, inv::product_name) + u'\n'
                       + field(product, inv::product_color) + u'/' + field(product, inv::product_size);
    line.qty = 1;
    line.price = selling_price(product);
    line.gst = product.at(inv::product_gst);
    line.amount = line.price;
    line.hsn = product.at(inv::product_hsn);
    return line;
}

QString product_id_text(const QVariant& product_id)
{
    return value_text(product_id);
}

BillTable::Added BillTable::add(const BillLine& details)
{
    const QString id = product_id_text(details.product_id);
    Added added{rows_.size(), true};
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (product_id_text(rows_[i].product_id) == id) {
            BillLine& row = rows_[i];
            row.qty += 1;
            row.amount = static_cast<double>(row.qty) * details.amount;
            added = {i, false};
            break;
        }
    }
    if (added.appended)
        rows_.push_back(details);
    total_ += details.price;
    total_qty_ += 1;
    return added;
}

void BillTable::remove(std::size_t row)
{
    const BillLine& line = rows_.at(row);
    total_ -= line.amount;
    total_qty_ -= line.qty;
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row));
}

void BillTable::set_quantity(std::size_t row, std::int64_t qty)
{
    if (qty < 1)
        throw std::invalid_argument("a bill row holds at least one unit");
    BillLine& line = rows_.at(row);
    const double amount = static_cast<double>(qty) * line.price;
    total_ += amount - line.amount;
    total_qty_ += qty - line.qty;
    line.qty = qty;
    line.amount = amount;
}

void BillTable::clear()
{
    rows_.clear();
    total_ = 0.0;
    total_qty_ = 0;
}

std::vector<BillItem> BillTable::items() const
{
    std::vector<BillItem> items;
    items.reserve(rows_.size());
    for (const BillLine& line : rows_)
        items.push_back({product_id_text(line.product_id), line.qty});
    return items;
}

} // namespace tovel
