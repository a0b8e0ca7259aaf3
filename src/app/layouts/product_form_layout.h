#pragma once

// The fifteen fields that the add-product and update-product forms share, in their focus
// order's columns: three columns of five, the id across the top.

#include "app/layouts/layout.h"

namespace tovel::layout {

inline constexpr std::array<Widget, 15> product_form_fields{{
    {"product_id_entry", Kind::Entry, 0.3375, 0.155, 400, 40, "Product ID", CaptionAt::Left},
    {"product_name_entry", Kind::Entry, 0.075, 0.319, 325, 33, "Product Name", CaptionAt::Above},
    {"product_hsn_entry", Kind::Entry, 0.075, 0.449, 325, 33, "HSN Code", CaptionAt::Above},
    {"product_brand_entry", Kind::Entry, 0.075, 0.579, 325, 33, "Brand", CaptionAt::Above},
    {"product_mrp_entry", Kind::Entry, 0.075, 0.711, 325, 33, "MRP (\u20B9)", CaptionAt::Above},
    {"product_gst_entry", Kind::Entry, 0.075, 0.8425, 325, 33, "GST (%)", CaptionAt::Above},
    {"product_stock_entry", Kind::Entry, 0.375, 0.319, 290, 33, "Stock", CaptionAt::Above},
    {"product_size_entry", Kind::Entry, 0.375, 0.449, 290, 33, "Size", CaptionAt::Above},
    {"product_color_entry", Kind::Entry, 0.375, 0.579, 290, 33, "Colour", CaptionAt::Above},
    {"product_discounted_price_entry", Kind::Entry, 0.375, 0.711, 290, 33, "Discounted Price (\u20B9)",
     CaptionAt::Above},
    {"product_cost_entry", Kind::Entry, 0.375, 0.8425, 290, 33, "Cost Price (\u20B9)", CaptionAt::Above},
    {"gender_entry", Kind::Entry, 0.648, 0.319, 290, 33, "Gender", CaptionAt::Above},
    {"supplier_phone_entry", Kind::Entry, 0.648, 0.449, 325, 33, "Supplier Phone", CaptionAt::Above},
    {"supplier_name_entry", Kind::Entry, 0.648, 0.579, 325, 33, "Supplier Name", CaptionAt::Above},
    {"supplier_mail_entry", Kind::Entry, 0.648, 0.709, 325, 33, "Supplier E-mail", CaptionAt::Above},
}};

// Where both product forms keep their two buttons at the bottom right.
inline constexpr Widget product_form_left_btn{"left_btn", Kind::TextButton, 0.655, 0.8283, 120, 35};
// Closes the form as its window's close button does.
inline constexpr Widget product_form_close_btn{"close_btn", Kind::TextButton, 0.875, 0.035, 110, 35};
inline constexpr Widget product_form_right_btn{"right_btn", Kind::TextButton, 0.813, 0.8283, 120, 35};

} // namespace tovel::layout
