#pragma once

// What a clothing store in India sells: garment kinds with their HSN codes and price bands,
// brands, sizes and colours. The demo products and the test fixtures are drawn from it.

#include <QStringList>
#include <vector>

namespace tovel {

struct GarmentKind {
    const char* name; // as typed, before format_name
    int hsn;
    const char* gender;
    double mrp_low, mrp_high;
    QStringList sizes;
    QStringList brands;
};

const std::vector<GarmentKind>& garment_kinds();
const QStringList& garment_colours();

struct Supplier {
    const char* name;
    const char* phone;
    const char* mail;
};
const std::vector<Supplier>& suppliers();

// A shop price: rounded down to the tens and ending in 9 (1234.5 -> 1229.0).
double shop_price(double value);

// GST on apparel: 5 % up to a selling price of 1000 rupees, 12 % above.
double garment_gst(double selling_price);

} // namespace tovel
