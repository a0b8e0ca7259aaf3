#pragma once

// The rows of the bill being built at the till and its running totals. Sums are plain double
// arithmetic, residues included: three units at 599.1 make 1797.3000000000002.

#include "core/bill_codecs.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace tovel {

class PriceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One row of the bill table, in the table's column order.
struct BillLine {
    QVariant product_id; // as stored in inventory
    QString description; // "<Brand> <Name>\n<Color>/<Size>"
    std::int64_t qty = 1;
    double price = 0.0; // unit selling price when the row was made
    QVariant gst;       // rate in per cent, as stored
    double amount = 0.0;
    QVariant hsn; // as stored; empty when the product has none
};

// A product's discounted price, or its MRP where that is empty. Throws PriceError when
// neither reads as a number.
double selling_price(const std::vector<QVariant>& product);

// The looked-up product as one unit: quantity 1, amount equal to the price.
BillLine product_details(const std::vector<QVariant>& product);

class BillTable {
public:
    struct Added {
        std::size_t row;
        bool appended; // a new row; false when an existing row's quantity was raised
    };

    BillTable() = default;
    // A table as it stood: its rows and the running totals they were rung up to, residues and
    // all (a held bill brought back).
    BillTable(std::vector<BillLine> rows, double total, std::int64_t total_qty)
        : rows_(std::move(rows)), total_(total), total_qty_(total_qty)
    {
    }

    // One more unit of `details`: the first row with the same id (compared as text) is raised
    // to one more unit at the looked-up amount per unit, else a row is appended. The total
    // grows by the looked-up price either way.
    Added add(const BillLine& details);

    // Takes the row's amount off the total and its quantity off the unit count.
    void remove(std::size_t row);

    // A new quantity (at least 1) for a row: its amount becomes quantity times its unit price
    // and the totals follow the difference.
    void set_quantity(std::size_t row, std::int64_t qty);

    void clear();

    const std::vector<BillLine>& rows() const { return rows_; }
    double total() const { return total_; }
    std::int64_t total_qty() const { return total_qty_; }

    // The rows as the store keeps them: id as shown, quantity.
    std::vector<BillItem> items() const;

private:
    std::vector<BillLine> rows_;
    double total_ = 0.0;
    std::int64_t total_qty_ = 0;
};

// The product id as the bill table shows it (42, or a stored text as it is).
QString product_id_text(const QVariant& product_id);

} // namespace tovel
