#pragma once

// The till. The payment labels and the printer checks carry their own texts; the picture
// names the header fields, the product entry and the totals.

#include "app/layouts/layout.h"

namespace tovel::layout {

inline constexpr Widget billing_widgets[] = {
    {"logout_btn", Kind::TextButton, 0.9, 0.0, 140, 35},
    {"c_num", Kind::Entry, 0.112, 0.112, 200, 35, "Customer No.", CaptionAt::Left},
    {"c_name", Kind::Entry, 0.112, 0.165, 240, 35, "Customer Name", CaptionAt::Left},
    {"c_mail", Kind::Entry, 0.112, 0.218, 240, 35, "Customer E-mail", CaptionAt::Left},
    {"bill_no", Kind::Label, 0.42, 0.112, 200, 35, "Bill No.", CaptionAt::Left},
    {"e_name", Kind::Label, 0.42, 0.165, 240, 35, "Biller", CaptionAt::Left},
    {"e_id", Kind::Label, 0.42, 0.218, 240, 35, "Biller ID", CaptionAt::Left},
    {"clock", Kind::Clock, 0.9, 0.05, 102, 36},
    {"product_key_entry", Kind::Entry, 0.112, 0.293, 400, 40, "Barcode / Item", CaptionAt::Left},
    {"multi_match_table", Kind::Table, 0.112, 0.339, 800, 200, {}, CaptionAt::None, {}, true},
    {"bill_table", Kind::Table, 0.009, 0.3615, 1025, 506},
    // The held bills (F9), over the bill like the match list.
    {"held_bills_table", Kind::Table, 0.112, 0.339, 700, 300, {}, CaptionAt::None, {}, true},
    {"total_qty_label", Kind::Label, 0.82, 0.14, 80, 36, "Total Qty", CaptionAt::Left},
    {"total_label", Kind::Label, 0.82, 0.201, 200, 36, "Total (\u20B9)", CaptionAt::Left},
    {"discount_perc", Kind::Entry, 0.82, 0.262, 100, 36, "Discount", CaptionAt::Left},
    {"perc_label", Kind::Caption, 0.8, -0.1, 20, 36, {}, CaptionAt::None, "discount_perc"},
    {"discount_amt", Kind::Entry, 0.894, 0.262, 100, 36},
    {"amt_label", Kind::Caption, 0.8, -0.1, 20, 36, {}, CaptionAt::None, "discount_amt"},
    {"net_total_label", Kind::Label, 0.82, 0.323, 200, 36, "Net Total (\u20B9)", CaptionAt::Left},
    {"payment_options", Kind::Combo, 0.79, 0.52, 170, 40, "Payment Mode", CaptionAt::Left},
    {"payment_bx_lbl1", Kind::Caption, 0.733, 0.6, 140, 30},
    {"payment_bx_lbl2", Kind::Caption, 0.86, 0.6, 150, 30},
    {"amt_paid", Kind::Entry, 0.735, 0.64, 140, 36},
    {"amt_return", Kind::Label, 0.8625, 0.64, 150, 36},
    {"temp_payment_options1", Kind::Combo, 0.735, 0.64, 140, 36, {}, CaptionAt::None, {}, true},
    {"temp_amt_entry1", Kind::Entry, 0.735, 0.7, 140, 36, {}, CaptionAt::None, {}, true},
    {"temp_payment_options2", Kind::Combo, 0.8625, 0.64, 140, 36, {}, CaptionAt::None, {}, true},
    {"temp_amt_entry2", Kind::Entry, 0.8625, 0.7, 140, 36, {}, CaptionAt::None, {}, true},
    {"thermal_printer_check", Kind::Check, 0.765, 0.82, 140, 26},
    {"a5_printer_check", Kind::Check, 0.87, 0.82, 120, 26},
    image_button("print_btn", 0.78, 0.87, 215, 60, {"print_img", "print.png"}),
    {"updates_label", Kind::Label, 0.33, 0.049, 480, 34, {}, CaptionAt::None, {}, true},
    // The till's keys, on the margin below the bill.
    {"hint_line", Kind::Caption, 0.009, 0.962, 1025, 28},
};

inline constexpr Screen billing_layout{
    "BillWindow",    "Tovel  billing Window", {"billing_screen_img", "billing_screen.png"}, false, "Billing Counter",
    billing_widgets, {Look::Billing}};

} // namespace tovel::layout
