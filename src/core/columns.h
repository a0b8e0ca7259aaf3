#pragma once

// Column orders shared by the store and the three browsers.

#include <array>
#include <string_view>

namespace tovel {

inline constexpr std::array<std::string_view, 15> inventory_columns{
    "product_id",     "product_name",  "product_hsn",
    "product_brand",  "product_size",  "product_color",
    "product_stock",  "product_mrp",   "product_discounted_price",
    "product_gst",    "gender",        "product_cost",
    "supplier_phone", "supplier_name", "supplier_mail"};

inline constexpr std::array<std::string_view, 7> employee_columns{
    "emp_id", "emp_username", "emp_name", "emp_mail", "emp_phone", "emp_address", "emp_designation"};

inline constexpr std::array<std::string_view, 9> invoice_columns{
    "bill_no", "date", "e_id", "c_num", "c_name", "total", "net_total", "payment_method", "payment_status"};

// Position of `name` in a column order; -1 for a name that is not one of its columns.
template <size_t N>
constexpr int column_position(const std::array<std::string_view, N>& columns, std::string_view name)
{
    for (size_t i = 0; i < N; ++i)
        if (columns[i] == name)
            return static_cast<int>(i);
    return -1;
}

// Position of an inventory column, as `inv_col_d[name]`; -1 for a name that is not a column.
constexpr int inv_col_d(std::string_view name)
{
    return column_position(inventory_columns, name);
}

// Positions in the inventory table, for readable code.
namespace inv {
inline constexpr int product_id = inv_col_d("product_id");
inline constexpr int product_name = inv_col_d("product_name");
inline constexpr int product_hsn = inv_col_d("product_hsn");
inline constexpr int product_brand = inv_col_d("product_brand");
inline constexpr int product_size = inv_col_d("product_size");
inline constexpr int product_color = inv_col_d("product_color");
inline constexpr int product_stock = inv_col_d("product_stock");
inline constexpr int product_mrp = inv_col_d("product_mrp");
inline constexpr int product_discounted_price = inv_col_d("product_discounted_price");
inline constexpr int product_gst = inv_col_d("product_gst");
inline constexpr int gender = inv_col_d("gender");
inline constexpr int product_cost = inv_col_d("product_cost");
inline constexpr int supplier_phone = inv_col_d("supplier_phone");
inline constexpr int supplier_name = inv_col_d("supplier_name");
inline constexpr int supplier_mail = inv_col_d("supplier_mail");
} // namespace inv

} // namespace tovel
