#include "app/inventory/inventory.h"

#include "app/inventory/add_product_details.h"
#include "app/inventory/update_product_details.h"
#include "app/kit/kit.h"
#include "app/kit/paged_rows_model.h"
#include "app/layouts/inventory_layout.h"
#include "core/error_log.h"
#include "core/inventory_store.h"
#include "core/product_values.h"
#include "custom_generators/sticker_generator.h"

#include <QDir>
#include <QMenu>
#include <QPointer>

namespace tovel {

namespace {

const QStringList headings{"ID",     "Product Name", "HSN",      "Brand",     "Size",
                           "Color",  "Stock",        "MRP",      "Our Price", "GST%",
                           "Gender", "Cost Price",   "Supl Phn", "Supl Name", "Supl Mail"};
const std::vector<int> column_widths{60, 180, 100, 140, 60, 120, 60, 100, 100, 80, 100, 100, 140, 180, 200};

} // namespace

Inventory::Inventory(Window& window, AppContext& ctx, Navigator& nav)
    : QObject(&window),
      window_(window),
      ctx_(ctx),
      nav_(nav),
      measures_(std::make_unique<BackgroundReader>(ctx.db.address(), nullptr))
{
    const layout::Screen& L = layout::inventory_layout;
    model = new PagedRowsModel(headings, Qt::AlignLeft | Qt::AlignVCenter, this);
    // The cells keep the stored texts, which the forms and the stickers read back.
    model->show_as_money({inv::product_mrp, inv::product_discounted_price, inv::product_cost});
    TableHooks hooks{.on_delete = [this] { delete_product(); },
                     .on_menu = [this](const QModelIndex&, QPoint pos) { show_context_menu(pos, false); },
                     .on_double_click = [this](const TableClick& click) { update_product(click.on_heading); },
                     // A double click below the rows opens the row selected.
                     .keep_selection_below_rows = true};
    build_frame(window, L,
                {.key_entry = "product_key_entry",
                 .search_btn = "product_search_btn",
                 .model = model,
                 .row_height = 30,
                 .column_widths = column_widths,
                 .hooks = std::move(hooks),
                 .on_search = [this] { search_products(); },
                 .on_logout = [this] { Logout(); },
                 .on_exit = [this] { Exit(); },
                 .own_buttons =
                     [this, &window, &L] {
                         add_product_btn = text_button(window, "Add Product(s)", L["add_product_btn"],
                                                       [this] { add_product(); });
                         generate_barcode_btn = text_button(window, "Generate Barcode", L["generate_barcode_btn"],
                                                            [this] { generate_barcode(); });
                     }});

    row_menu = new QMenu(&window);
    row_menu->setTearOffEnabled(false);
    row_menu->addAction("Update", this, [this] { update_product(false); });
    row_menu->addAction("Delete", this, [this] { delete_product(); });

    connect(model, &PagedRowsModel::fetch_failed, this, [this](const QString& reason) {
        store_failed("Some products could not be read from the store.", std::runtime_error(reason.toStdString()));
    });

    DisplayData();
    purge_out_of_stock();
    clock->time();
}

void Inventory::store_failed(const QString& sentence, const std::exception& failure)
{
    ctx_.log.error(sentence + " " + QString::fromUtf8(failure.what()));
    ctx_.prompter.error(&window_, "Error", sentence);
}

void Inventory::DisplayData()
{
    try {
        model->show(product_list_in_parts(ctx_.db, 1024, measures_.get()));
    } catch (const std::exception& e) {
        store_failed("The products could not be read from the store.", e);
    }
}

void Inventory::purge_out_of_stock()
{
    std::int64_t count = 0;
    try {
        count = count_out_of_stock_products(ctx_.db);
    } catch (const std::exception& e) {
        store_failed("The products out of stock could not be looked up.", e);
        return;
    }
    if (count == 0)
        return;
    // The browser is still being built, and not yet on screen: shown now, the question stands
    // over the products it is about instead of over an empty screen.
    nav_.show(&window_);
    // No is the default: a stray Return from a scanner must not delete products.
    const QString question =
        count == 1 ? QStringLiteral("1 product is out of stock. Do you want to delete it?")
                   : QStringLiteral("%1 products are out of stock. Do you want to delete them?").arg(count);
    if (!ctx_.prompter.ask_default_no(&window_, "Warning", question))
        return;
    try {
        delete_out_of_stock_products(ctx_.db);
    } catch (const std::exception& e) {
        store_failed("The products out of stock could not be deleted; nothing was deleted.", e);
        return;
    }
    ctx_.prompter.info(&window_, "Success!!", "Products deleted successfully.");
    DisplayData();
}

void Inventory::search_products()
{
    const QString key = product_key_entry->text();
    if (key.isEmpty()) {
        DisplayData();
        return;
    }
    try {
        std::unique_ptr<RowSource> found = product_search(ctx_.db, key);
        if (found->count() > 0)
            model->show(std::move(found));
        else
            ctx_.prompter.info(&window_, "Error!!", "No such product matches in Product ID/Product Name.");
    } catch (const std::exception& e) {
        store_failed("The products could not be searched.", e);
    }
}

std::vector<int> Inventory::selected_rows() const
{
    return tovel::selected_rows(tree);
}

QVariant Inventory::cell(int row, int column) const
{
    return read_back_cell(model->cells(row).value(column));
}

void Inventory::delete_product()
{
    const std::vector<int> rows = selected_rows();
    if (rows.empty() || !ctx_.prompter.ask(&window_, "Delete", "Are you sure you want to delete these product(s)?"))
        return;
    std::vector<std::int64_t> ids;
    for (int row : rows)
        ids.push_back(cell(row, inv::product_id).toLongLong());
    try {
        delete_products(ctx_.db, ids);
    } catch (const std::exception& e) {
        store_failed("The product(s) could not be deleted; nothing was deleted.", e);
        return;
    }
    model->remove_rows(rows);
    ctx_.prompter.info(&window_, "Success!!", "Product(s) deleted successfully.");
}

void Inventory::update_product(bool on_heading)
{
    const std::vector<int> rows = selected_rows();
    if (rows.size() == 1) {
        if (!on_heading)
            open_update_form(rows.front());
    } else if (rows.empty()) {
        ctx_.prompter.error(&window_, "Error", "Please choose a product to update.");
    } else {
        ctx_.prompter.error(&window_, "Error", "Can only update one product at a time.");
    }
}

void Inventory::show_context_menu(QPoint pos, bool on_heading)
{
    if (on_heading || selected_rows().empty())
        return;
    row_menu->popup(pos);
}

void Inventory::open_update_form(int row)
{
    auto* form = new Window(ctx_, Window::Kind::SubScreen, QString(), &window_);
    nav_.window(WindowSlot::ProductUpdate) = form;
    ProductCells cells;
    for (std::size_t c = 0; c < cells.size(); ++c)
        cells[c] = cell(row, static_cast<int>(c)).toString();
    new UpdateProductDetails(*form, ctx_, nav_, cells);
    form->set_close_handler([this, form] { exit_custom(form); });
    nav_.show(form);
}

void Inventory::add_product()
{
    auto* form = new Window(ctx_, Window::Kind::SubScreen, QString(), &window_);
    nav_.window(WindowSlot::ProductAdd) = form;
    new AddProductDetails(*form, ctx_);
    form->set_close_handler([this, form] { exit_custom(form); });
    nav_.show(form);
}

void Inventory::exit_custom(Window* form)
{
    if (!ask_exit(ctx_.prompter, form))
        return;
    nav_.destroy(form);
    nav_.show(&window_);
    DisplayData();
}

void Inventory::show_updated(std::int64_t product_id)
{
    nav_.show(&window_);
    tree->setFocus();
    DisplayData();
    tree->selectionModel()->clearSelection();
    std::optional<int> row;
    try {
        row = model->row_of(product_id);
    } catch (const std::exception& e) {
        store_failed("The updated product could not be found in the list.", e);
    }
    if (!row)
        return;
    const QModelIndex at = model->index(*row, 0);
    tree->selectionModel()->select(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    tree->selectionModel()->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
    tree->scrollTo(at);
}

void Inventory::generate_barcode()
{
    const std::vector<int> rows = selected_rows();
    if (rows.empty()) {
        ctx_.prompter.error(&window_, "Error", "Please select a product to generate barcode.");
        return;
    }
    std::vector<StickerRecord> records;
    for (int row : rows)
        records.push_back({cell(row, inv::product_id), cell(row, inv::product_name), cell(row, inv::product_size),
                           cell(row, inv::product_color), cell(row, inv::product_mrp),
                           cell(row, inv::product_discounted_price)});
    const QString sheet = QDir::toNativeSeparators(QDir::current().absoluteFilePath("sticker_canvas.svg"));
    try {
        StickerGenerator(std::move(records), sheet, ctx_.generator_settings).generate_stickers();
    } catch (const std::exception& e) {
        ctx_.prompter.error(&window_, "Error", QString::fromUtf8(e.what()));
        return;
    }
    if (!ctx_.viewer) {
        ctx_.prompter.error(&window_, "Error", "No sticker viewer is set up. The sheet is saved at " + sheet + ".");
        return;
    }
    QPointer<Inventory> self(this);
    try {
        ctx_.viewer->show_and_print(sheet, [self](SheetViewer::Outcome outcome) {
            if (self)
                self->sheet_opened(outcome);
        });
    } catch (const ViewerError& e) {
        ctx_.prompter.error(&window_, "Error", QString::fromUtf8(e.what()));
        return;
    }
    // One sheet at a time: a second one would replace the file the viewer is reading.
    generate_barcode_btn->setEnabled(false);
}

void Inventory::sheet_opened(SheetViewer::Outcome outcome)
{
    generate_barcode_btn->setEnabled(true);
    if (outcome == SheetViewer::Outcome::NoKeyboardSynthesis)
        ctx_.prompter.info(&window_, "Info",
                           "The sticker sheet is open in the viewer. Press Ctrl+P there to print it.");
}

void Inventory::Exit()
{
    nav_.browser_exit(&window_);
}

void Inventory::Logout()
{
    nav_.browser_logout(&window_);
}

} // namespace tovel
