// The product entry, the multi-match list and the rows of the bill table.

#include "app/billing/bill_window.h"

#include "app/billing/match_list.h"
#include "app/kit/kit.h"
#include "app/kit/paged_rows_model.h"
#include "core/inventory_store.h"
#include "core/numbers.h"

#include <QItemSelectionModel>
#include <QTreeView>
#include <memory>

namespace tovel {

namespace {

// Focus into a list with its first line the focused and the only selected one.
void focus_first_line(QTreeView* view)
{
    view->setFocus(Qt::OtherFocusReason);
    const QModelIndex first = view->model()->index(0, 0);
    view->selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

} // namespace

QStringList BillWindow::row_texts(const BillLine& line)
{
    return {product_id_text(line.product_id), line.description,     int_text(line.qty),
            money_text(line.price),           value_text(line.gst), money_text(line.amount)};
}

void BillWindow::get_product_details(const QString& product_key, bool handed_back)
{
    catch_and_report("BillWindow.get_product_details", [&] {
        if (!multi_match_table->isHidden())
            hide_multi_match();
        if (product_key.isEmpty())
            return;
        const auto not_found = [this] {
            ctx_.prompter.info(&window_, QStringLiteral("Info"), bill_messages::product_not_found);
            product_key_entry->clear();
            product_key_entry->setFocus(Qt::OtherFocusReason);
        };
        const bool barcode = ctx_.barcode_patteren.match(product_key).hasMatch();
        // Digits short of a barcode are a product id typed at the till (31 for 0000000000031);
        // only when no product has that id are they searched as a name or a brand.
        const bool short_id = !barcode && product_key.size() < ctx_.barcode_max_len && validate_int(product_key);
        if (barcode || short_id) {
            // Leading zeros drop out; barcode_max_len digits beyond 18 would not fit a number.
            const auto id = parse_int(product_key);
            const auto product = id ? find_product_by_id(ctx_.db, *id) : std::nullopt;
            if (product) {
                update_bill_table(product_details(*product));
                product_key_entry->clear();
                product_key_entry->setFocus(Qt::OtherFocusReason);
                return;
            }
            if (barcode)
                return not_found();
        }
        std::unique_ptr<RowSource> matches = match_list(ctx_.db, product_key);
        if (matches->count() == 0)
            return not_found();
        if (matches->count() == 1) {
            if (handed_back)
                return not_found();
            const std::int64_t only = matches->rows(0, 1).front().key;
            return get_product_details(int_text(only).rightJustified(ctx_.barcode_max_len, u'0'), true);
        }
        match_model_->show(std::move(matches));
        if (match_model_->key(match_model_->rowCount() - 1) == more_matches_key)
            multi_match_table->setFirstColumnSpanned(match_model_->rowCount() - 1, {}, true);
        multi_match_table->show();
        // Made before the bill table, it would lie under it.
        multi_match_table->raise();
    });
}

void BillWindow::on_multi_match_select()
{
    const QModelIndex current = multi_match_table->currentIndex();
    if (!current.isValid() || match_model_->key(current.row()) == more_matches_key)
        return;
    get_product_details(int_text(match_model_->key(current.row())).rightJustified(ctx_.barcode_max_len, u'0'));
}

void BillWindow::hide_multi_match()
{
    match_model_->show(nullptr);
    multi_match_table->hide();
}

void BillWindow::update_bill_table(const BillLine& details, From from)
{
    const BillTable::Added added = bill_.table.add(details);
    const int row = static_cast<int>(added.row);
    if (added.appended) {
        bill_model_->append_row(row_texts(bill_.table.rows()[added.row]));
        bill_table->scrollTo(bill_model_->index(row, 0));
    } else {
        show_row(row);
    }
    bill_.net_total = bill_.table.total();
    show_totals();
    update_paid(from);
}

void BillWindow::show_row(int row)
{
    bill_model_->set_row(row, row_texts(bill_.table.rows()[static_cast<size_t>(row)]));
}

void BillWindow::show_totals()
{
    total_label->setText(money_text(bill_.table.total()));
    total_qty_label->setText(int_text(bill_.table.total_qty()));
    net_total_label->setText(money_text(bill_.net_total));
    show_hint();
}

void BillWindow::delete_product_details(From from)
{
    const std::vector<int> rows = selected_rows(bill_table);
    if (!ctx_.prompter.ask(&window_, QStringLiteral("Confirm"),
                           QStringLiteral("Are you sure you want to delete the selected item(s)?")))
        return;
    int removed = 0;
    for (const int taken : rows) {
        const int row = taken - removed++;
        bill_.table.remove(static_cast<size_t>(row));
        total_label->setText(money_text(bill_.table.total()));
        total_qty_label->setText(int_text(bill_.table.total_qty()));
        update_paid(from);
        bill_model_->remove_row(row);
        focus_bill_table();
    }
}

void BillWindow::focus_bill_table()
{
    if (!multi_match_table->isHidden())
        focus_first_line(multi_match_table);
    else if (bill_model_->rowCount() > 0)
        focus_first_line(bill_table);
    else
        product_key_entry->setFocus(Qt::OtherFocusReason);
}

void BillWindow::clear_selection()
{
    bill_table->clearSelection();
}

void BillWindow::edit_product_details(int row, QWidget* back_to)
{
    const QModelIndex cell = bill_model_->index(row, 2);
    bill_table->scrollTo(cell);
    const QPointer<QWidget> focus_after(back_to ? back_to : bill_table);
    auto* editor = new QLineEdit(int_text(bill_.table.rows().at(static_cast<size_t>(row)).qty), bill_table->viewport());
    editor->setFont(ctx_.small_font);
    editor->setGeometry(bill_table->visualRect(cell));
    validate_with(editor, validate_int);
    quantity_editor = editor;
    // Leaving the field (a click on Print, say) keeps a whole number typed, as Return does;
    // only Escape drops it. `done` keeps the focus change of closing from applying it twice.
    auto done = std::make_shared<bool>(false);
    // The focus can leave the field while the window is being taken down.
    const QPointer<BillWindow> alive(this);
    const auto finish = [this, alive, editor, row, done, focus_after](bool on_return) {
        if (*done || !alive)
            return;
        const std::int64_t qty = parse_int(editor->text()).value_or(0);
        const bool whole = qty >= 1;
        // On Return anything but a whole number of at least one keeps the editor open.
        if (!whole && on_return)
            return;
        *done = true;
        editor->deleteLater();
        if (!whole)
            return;
        bill_.table.set_quantity(static_cast<size_t>(row), qty);
        show_row(row);
        bill_.net_total = bill_.table.total();
        show_totals();
        if (on_return && focus_after)
            focus_after->setFocus(Qt::OtherFocusReason);
        update_paid();
    };
    bind_key(editor, Qt::Key_Return, [finish] { finish(true); });
    bind_key(editor, Qt::Key_Escape, [editor, done, focus_after] {
        *done = true;
        editor->deleteLater();
        if (focus_after)
            focus_after->setFocus(Qt::OtherFocusReason);
    });
    connect(editor, &QLineEdit::editingFinished, editor, [finish] { finish(false); });
    editor->show();
    editor->selectAll();
    editor->setFocus(Qt::OtherFocusReason);
}

} // namespace tovel
