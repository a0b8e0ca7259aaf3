#pragma once

// The inventory browser: every product in a table, search, delete, the purge of products out
// of stock at opening, the add and update forms, and price stickers for the selected rows.

#include "app/kit/browser_frame.h"
#include "core/background_reader.h"
#include "core/sheet_viewer.h"

#include <QObject>
#include <QPoint>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <vector>

class QMenu;

namespace tovel {

class AppContext;
class Navigator;
class PagedRowsModel;
class Window;

class Inventory : public QObject, public BrowserFrame {
    Q_OBJECT
public:
    // Lays out the window, loads the table and offers to delete the products out of stock.
    Inventory(Window& window, AppContext& ctx, Navigator& nav);

    void DisplayData();
    void search_products();
    void delete_product();
    // `on_heading` when the event that asked for the update lay on the headings row.
    void update_product(bool on_heading);
    // `pos` is the pointer's screen position; `on_heading` when the click lay on the headings.
    void show_context_menu(QPoint pos, bool on_heading);
    void add_product();
    void generate_barcode();
    void Exit();
    void Logout();
    // The close button of the add or update form `form`.
    void exit_custom(Window* form);

    // After a successful update: the browser shown with the full list, and the updated
    // product's row selected, current and scrolled to (none when it is no longer stored).
    void show_updated(std::int64_t product_id);

    // A cell read back from the table: a whole-number text as that number, else the text.
    QVariant cell(int row, int column) const;
    std::vector<int> selected_rows() const;

    QLineEdit*& product_key_entry{key_entry};
    QPushButton*& product_search_btn{search_btn};
    QPushButton* add_product_btn;
    QPushButton* generate_barcode_btn;
    QMenu* row_menu;
    PagedRowsModel* model;

private:
    void purge_out_of_stock();
    void open_update_form(int row);
    // A store failure of an unguarded handler: an error box with `sentence`, and the log.
    void store_failed(const QString& sentence, const std::exception& failure);
    void sheet_opened(SheetViewer::Outcome outcome);

    Window& window_;
    AppContext& ctx_;
    Navigator& nav_;
    // Counts the whole list on a thread of its own while its first rows show.
    std::unique_ptr<BackgroundReader> measures_;
};

} // namespace tovel
