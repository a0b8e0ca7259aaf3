#include "support/garments.h"

#include <cmath>

namespace tovel {

const std::vector<GarmentKind>& garment_kinds()
{
    static const QStringList shirt_sizes{"S", "M", "L", "XL", "XXL"};
    static const QStringList waist_sizes{"28", "30", "32", "34", "36", "38"};
    static const QStringList free_size{"Free Size"};
    static const QStringList formal{"Peter England", "Van Heusen", "Allen Solly", "Louis Philippe", "Raymond"};
    static const QStringList denim{"Levi's", "Pepe Jeans", "Spykar", "Wrangler"};
    static const QStringList ethnic{"Fabindia", "Manyavar", "Biba", "W", "Rangriti"};
    static const QStringList sarees{"Nalli", "Pothys", "Kanchi Silks", "Sri Kumaran"};
    static const QStringList casual{"U.S. Polo Assn.", "Jockey", "Max", "Allen Solly", "Puma"};
    static const std::vector<GarmentKind> kinds{
        {"formal shirt", 6205, "Men", 999, 2499, shirt_sizes, formal},
        {"casual shirt", 6205, "Men", 799, 1999, shirt_sizes, casual},
        {"linen shirt", 6205, "Men", 1499, 3299, shirt_sizes, formal},
        {"denim jeans", 6203, "Men", 1299, 3499, waist_sizes, denim},
        {"slim fit jeans", 6204, "Women", 1199, 2999, waist_sizes, denim},
        {"chinos", 6203, "Men", 999, 2299, waist_sizes, formal},
        {"cotton kurta", 6211, "Men", 699, 1799, shirt_sizes, ethnic},
        {"printed kurti", 6211, "Women", 599, 1499, shirt_sizes, ethnic},
        {"silk saree", 5007, "Women", 2999, 12999, free_size, sarees},
        {"georgette saree", 5407, "Women", 1299, 4999, free_size, sarees},
        {"cotton saree", 5208, "Women", 899, 2999, free_size, sarees},
        {"round neck t-shirt", 6109, "Unisex", 399, 999, shirt_sizes, casual},
        {"polo t-shirt", 6109, "Men", 599, 1499, shirt_sizes, casual},
        {"track pants", 6103, "Unisex", 599, 1299, shirt_sizes, casual},
        {"leggings", 6104, "Women", 299, 699, shirt_sizes, ethnic},
        {"kids frock", 6209, "Girls", 499, 1299, {"2Y", "4Y", "6Y", "8Y"}, casual},
    };
    return kinds;
}

const QStringList& garment_colours()
{
    static const QStringList colours{"white", "sky blue", "navy blue",      "black", "maroon", "olive green",
                                     "beige", "grey",     "mustard yellow", "pink",  "red",    "black/white"};
    return colours;
}

const std::vector<Supplier>& suppliers()
{
    static const std::vector<Supplier> list{
        {"Sri Ganesh Textiles", "9845012345", "orders@sriganeshtextiles.in"},
        {"Arvind Garments", "9823456701", "sales@arvindgarments.in"},
        {"Surat Silk House", "9879001122", "contact@suratsilkhouse.in"},
        {"Tiruppur Knits", "9443312345", "knits@tiruppurknits.in"},
    };
    return list;
}

double shop_price(double value)
{
    return std::floor(value / 10.0) * 10.0 + 9.0;
}

double garment_gst(double selling_price)
{
    return selling_price <= 1000.0 ? 5.0 : 12.0;
}

} // namespace tovel
