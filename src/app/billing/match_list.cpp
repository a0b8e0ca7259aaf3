#include "app/billing/match_list.h"

#include "core/bill.h"
#include "core/columns.h"
#include "core/inventory_store.h"
#include "core/numbers.h"

namespace tovel {

namespace {

QStringList line_of(ProductLookup& lookup, std::int64_t id)
{
    if (id == more_matches_key)
        return {QStringLiteral("More than %1 products match: type more letters.").arg(match_list_limit)};
    const std::optional<ProductRow> p = lookup.find(id);
    if (!p)
        return {int_text(id), {}, {}, {}, {}, {}}; // deleted since the search
    QString price;
    try {
        price = money_text(selling_price(*p));
    } catch (const PriceError&) {
        // Shown without a price; picking it reports the fault.
    }
    return {value_text((*p)[inv::product_id]),    value_text((*p)[inv::product_name]),
            value_text((*p)[inv::product_brand]), value_text((*p)[inv::product_color]),
            value_text((*p)[inv::product_size]),  price};
}

} // namespace

QStringList match_list_headings()
{
    return {"Product ID", "Product", "Brand", "Color", "Size", "MRP"};
}

std::unique_ptr<RowSource> match_list(Database& db, const QString& key)
{
    std::vector<std::int64_t> ids = find_product_ids_by_prefix(db, key, match_list_limit + 1);
    if (ids.size() > static_cast<std::size_t>(match_list_limit))
        ids.back() = more_matches_key;
    return std::make_unique<KeyListSource>(std::move(ids), [&db](std::span<const std::int64_t> keys) {
        ProductLookup lookup(db);
        std::vector<KeyedRow> lines;
        lines.reserve(keys.size());
        for (std::int64_t id : keys)
            lines.push_back({id, line_of(lookup, id)});
        return lines;
    });
}

} // namespace tovel
