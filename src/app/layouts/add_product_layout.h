#pragma once

#include "app/layouts/product_form_layout.h"

namespace tovel::layout {

inline constexpr auto add_product_widgets = joined(product_form_fields,
                                                   std::array<Widget, 4>{{
                                                       {"import_btn", Kind::TextButton, 0.08, 0.157, 180, 35},
                                                       renamed(product_form_left_btn, "clear_btn"),
                                                       renamed(product_form_right_btn, "add_btn"),
                                                       product_form_close_btn,
                                                   }});

inline constexpr Screen add_product_layout{
    "AddProductDetails",
    "Add Product",
    {"add_product_img", "add_product.png"},
    true,
    "Add Product",
    add_product_widgets,
    {Look::ProductForm, Emblem::Inventory, "A new product, or many at once from a CSV file"}};

} // namespace tovel::layout
