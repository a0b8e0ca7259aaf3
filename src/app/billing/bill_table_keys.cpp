#include "app/billing/bill_table_keys.h"

#include "app/kit/tables.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>

namespace tovel {

namespace {

class BillTableKeys : public QObject {
public:
    BillTableKeys(QTreeView* table, QWidget* product_entry, std::function<void()> on_focus_lost)
        : QObject(table), table_(table), product_entry_(product_entry), on_focus_lost_(std::move(on_focus_lost))
    {
        table->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Up
            && selected_rows(table_) == std::vector<int>{0}) {
            product_entry_->setFocus(Qt::BacktabFocusReason);
            return true;
        }
        if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            on_focus_lost_();
        return false;
    }

private:
    QTreeView* table_;
    QWidget* product_entry_;
    std::function<void()> on_focus_lost_;
};

} // namespace

void watch_bill_table_keys(QTreeView* table, QWidget* product_entry, std::function<void()> on_focus_lost)
{
    new BillTableKeys(table, product_entry, std::move(on_focus_lost));
}

} // namespace tovel
