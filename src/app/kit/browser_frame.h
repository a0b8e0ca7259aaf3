#pragma once

// The frame the three browsers share: clock, logout, search entry and button, exit, and the
// table in the browser style with its two plain scroll bars beside it.

#include "app/kit/tables.h"
#include "app/layouts/layout.h"

#include <functional>
#include <string_view>
#include <vector>

class QLineEdit;
class QPushButton;

namespace tovel {

class ClockLabel;

// What one browser puts into the frame.
struct BrowserFrameParts {
    // The search entry's and button's names in the browser's layout; the other frame widgets
    // go by the names the shared arrangement gives them.
    std::string_view key_entry;
    std::string_view search_btn;
    QAbstractItemModel* model = nullptr;
    int row_height = 0;             // design pixels
    std::vector<int> column_widths; // design pixels, in column order
    TableHooks hooks;
    std::function<void()> on_search; // the Search button, and Return in the search entry
    std::function<void()> on_logout;
    std::function<void()> on_exit;
    // Places the browser's own buttons: they come between Search and Exit, as in the layout.
    std::function<void()> own_buttons;
};

// A browser derives from the frame, so the frame's widgets go by the layout's names on it.
struct BrowserFrame {
    ClockLabel* clock = nullptr;
    QPushButton* logout_btn = nullptr;
    QLineEdit* key_entry = nullptr;
    QPushButton* search_btn = nullptr;
    QPushButton* exit_btn = nullptr;
    QTableView* tree = nullptr;
    QScrollBar* scrollbary = nullptr;
    QScrollBar* scrollbarx = nullptr;

protected:
    // The screen's title and background, then the frame's widgets in the layout's order. The
    // clock is left to the browser to start, once the rest of the screen is built.
    void build_frame(Window& window, const layout::Screen& screen, BrowserFrameParts parts);
};

} // namespace tovel
