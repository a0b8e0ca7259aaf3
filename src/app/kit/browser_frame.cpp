#include "app/kit/browser_frame.h"

#include "app/kit/app_context.h"
#include "app/kit/clock_label.h"
#include "app/kit/keys.h"
#include "app/kit/widgets.h"

namespace tovel {

void BrowserFrame::build_frame(Window& window, const layout::Screen& L, BrowserFrameParts parts)
{
    begin_screen(window, L);

    const layout::Widget& c = L["clock"];
    clock = clock_label(window, ClockFormat::TwelveHour, c.relx, c.rely, c.w, c.h);
    logout_btn = image_button(window, QStringLiteral("logout_img"), L["logout_btn"], std::move(parts.on_logout));
    key_entry = entry(window, L[parts.key_entry], window.ctx().medium_font);
    search_btn = text_button(window, QStringLiteral("Search"), L[parts.search_btn], parts.on_search);
    if (parts.own_buttons)
        parts.own_buttons();
    exit_btn = text_button(window, QStringLiteral("Exit"), L["exit_btn"], std::move(parts.on_exit));

    const layout::Widget& t = L["tree"];
    tree = paged_table(window, parts.model, parts.row_height, t.relx, t.rely, t.w, t.h);
    set_column_widths(tree, parts.column_widths);
    set_hooks(tree, std::move(parts.hooks));
    const layout::Widget& y = L["scrollbary"];
    scrollbary = vertical_scroll_bar(window, tree, y.relx, y.rely, y.w, y.h);
    const layout::Widget& x = L["scrollbarx"];
    scrollbarx = horizontal_scroll_bar(window, tree, x.relx, x.rely, x.w, x.h);

    bind_key(key_entry, Qt::Key_Return, std::move(parts.on_search));
}

} // namespace tovel
