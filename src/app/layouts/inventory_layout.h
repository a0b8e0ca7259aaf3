#pragma once

#include "app/layouts/browser_frame_layout.h"

namespace tovel::layout {

inline constexpr Widget inventory_widgets[] = {
    browser_frame::clock,
    browser_frame::logout_btn,
    renamed(browser_frame::search_entry, "product_key_entry", "Search products"),
    renamed(browser_frame::search_btn, "product_search_btn"),
    renamed(browser_frame::first_side_btn, "add_product_btn"),
    renamed(browser_frame::second_side_btn, "generate_barcode_btn"),
    browser_frame::exit_btn,
    browser_frame::tree,
    browser_frame::scrollbary,
    browser_frame::scrollbarx,
};

inline constexpr Screen inventory_layout{
    "Inventory",
    "Inventory Management",
    {"inventory_img", "inventory.png"},
    false,
    "Inventory",
    inventory_widgets,
    {Look::Browser, Emblem::Inventory, "Every product of the store, with its prices and stock",
     "ID, name, brand or size", "Double-click a product to update it; Delete removes the selected ones.",
     "add_product_btn"}};

} // namespace tovel::layout
