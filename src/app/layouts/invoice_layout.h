#pragma once

#include "app/layouts/browser_frame_layout.h"

namespace tovel::layout {

inline constexpr Widget invoice_widgets[] = {
    browser_frame::clock,
    browser_frame::logout_btn,
    renamed(browser_frame::search_entry, "bill_key_entry", "Search invoices"),
    renamed(browser_frame::search_btn, "bill_search_btn"),
    {"export_btn", Kind::TextButton, 0.28, 0.095, 160, 35},
    // While an export runs: bills done of all, and the button that stops it.
    {"export_progress", Kind::Label, 0.39, 0.095, 330, 35, {}, CaptionAt::None, {}, true},
    {"export_cancel_btn", Kind::TextButton, 0.61, 0.095, 120, 35, {}, CaptionAt::None, {}, true},
    browser_frame::exit_btn,
    browser_frame::tree,
    browser_frame::scrollbary,
    browser_frame::scrollbarx,
};

inline constexpr Screen invoice_layout{
    "Invoice",
    "Invoice Management",
    {"invoice_img", "invoice.png"},
    false,
    "Invoices",
    invoice_widgets,
    {Look::Browser, Emblem::Invoices, "Every saved bill, for reports and reprints",
     "Start of a bill no., phone or name",
     "Select bills, then right-click to re-print them, or press Delete to remove them."}};

} // namespace tovel::layout
