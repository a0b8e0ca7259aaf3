#pragma once

// The bill table's own key and focus rules: Up on the first row, when it is the only row
// selected, goes back to the product entry; losing the focus clears the selection (not to the
// table's pop-up menu, whose entries act on it).

#include <QTreeView>
#include <functional>

namespace tovel {

void watch_bill_table_keys(QTreeView* table, QWidget* product_entry, std::function<void()> on_focus_lost);

} // namespace tovel
