#pragma once

// A working folder with the inventory browser registered, products to fill it, and helpers
// that drive its table.

#include "app/inventory/inventory.h"
#include "app/kit/kit.h"
#include "app/kit/paged_rows_model.h"
#include "app/support/app_fixture.h"
#include "core/inventory_store.h"

#include <QDir>
#include <QTableView>
#include <gtest/gtest.h>
#include <initializer_list>

namespace tovel::testing {

// A shirt of that id and name with stock 5 unless given.
inline TestProduct product(qint64 id, const QString& name, qint64 stock = 5)
{
    TestProduct p;
    p.product_id = id;
    p.product_name = name;
    p.product_stock = stock;
    return p;
}

class InventoryTest : public ::testing::Test {
protected:
    explicit InventoryTest(QSize work_area = design_screen) : app(work_area)
    {
        previous_dir = QDir::currentPath();
        QDir::setCurrent(app.dir.path());
    }
    ~InventoryTest() override { QDir::setCurrent(previous_dir); }

    // The hub, then the browser opened from it (as its button does).
    Inventory* open()
    {
        app.nav->open(WindowSlot::Hub, nullptr);
        app.nav->open(WindowSlot::Inventory, app.nav->window(WindowSlot::Hub));
        return app.nav->screen<Inventory>();
    }

    void select(Inventory* browser, std::initializer_list<int> rows)
    {
        QItemSelectionModel* s = browser->tree->selectionModel();
        s->clearSelection();
        for (int row : rows)
            s->select(browser->model->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // The ID cells of the table, top to bottom.
    std::vector<qint64> shown_ids(Inventory* browser)
    {
        std::vector<qint64> ids;
        for (int r = 0; r < browser->model->rowCount(); ++r)
            ids.push_back(browser->cell(r, inv::product_id).toLongLong());
        return ids;
    }

    std::vector<std::int64_t> stored_ids()
    {
        std::vector<std::int64_t> ids;
        for (Statement st = app.db->prepare("SELECT product_id FROM inventory ORDER BY product_id"); st.step();)
            ids.push_back(st.integer(0));
        return ids;
    }

    // The centre of a row, in the table's viewport.
    QPoint row_point(Inventory* browser, int row)
    {
        return browser->tree->visualRect(browser->model->index(row, 1)).center();
    }

    AppFixture app;
    QString previous_dir;
};

} // namespace tovel::testing
