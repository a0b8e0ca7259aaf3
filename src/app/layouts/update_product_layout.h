#pragma once

#include "app/layouts/product_form_layout.h"

namespace tovel::layout {

inline constexpr auto update_product_widgets = joined(product_form_fields,
                                                      std::array<Widget, 3>{{
                                                          renamed(product_form_left_btn, "cancel_btn"),
                                                          renamed(product_form_right_btn, "update_btn"),
                                                          product_form_close_btn,
                                                      }});

inline constexpr Screen update_product_layout{
    "UpdateProductDetails",
    "Update Product",
    {"update_product_img", "update_product.png"},
    true,
    "Update Product",
    update_product_widgets,
    {Look::ProductForm, Emblem::Inventory, "Change the price, stock or supplier of a product"}};

} // namespace tovel::layout
