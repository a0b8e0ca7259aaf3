#pragma once

// The invoice browser opened from a hub over a fresh store, with short ways to put bills in,
// select rows and read what is shown. Receipts go to a recording printer.

#include "app/invoices/invoice.h"
#include "app/kit/kit.h"
#include "app/support/app_fixture.h"
#include "app/support/billing_fixture.h"

#include "app/invoices/report_export.h"
#include "app/kit/paged_rows_model.h"
#include <QDeadlineTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace tovel::testing {

using Kind = ScriptedPrompter::Kind;
using Numbers = std::vector<QString>;
using Message = std::pair<QString, QString>;

class InvoiceApp : public ::testing::Test {
protected:
    // The browser is an administrator's: one is signed in, as the hub's sign-in leaves it.
    explicit InvoiceApp(QSize work_area = design_screen) : app(work_area)
    {
        app.ctx->printer = &printer;
        app.nav->admin_id = QStringLiteral("1");
    }

    // A bill of product 1 once unless told otherwise.
    void put(const QString& bill_no, const QString& c_num = "9876543210", const QString& c_name = "Asha",
             double total = 499.0, double net_total = 499.0, const QString& details = "ID-1: 1",
             const QString& payment = "Cash: 499.0")
    {
        app.db
            ->prepare("INSERT INTO bill VALUES (?, '20-12-2026 14:15:30', 2, ?, ?, 'asha@example.com', ?, ?, ?, ?, "
                      "'Success')")
            .bind(1, bill_no)
            .bind(2, c_num)
            .bind(3, c_name)
            .bind(4, details)
            .bind(5, total)
            .bind(6, net_total)
            .bind(7, payment)
            .run();
    }

    // The hub, then the browser over it.
    void open()
    {
        app.nav->open(WindowSlot::Hub, nullptr);
        app.nav->open(WindowSlot::Invoices, app.nav->window(WindowSlot::Hub));
        ASSERT_TRUE(app.nav->window(WindowSlot::Invoices));
        browser = app.nav->window(WindowSlot::Invoices)->findChild<Invoice*>();
        ASSERT_TRUE(browser);
    }

    Numbers shown() const
    {
        Numbers numbers;
        for (int r = 0; r < browser->model->rowCount(); ++r)
            numbers.push_back(browser->model->cells(r).value(0));
        return numbers;
    }

    Numbers stored() const
    {
        Numbers numbers;
        const std::unique_ptr<RowSource> all = invoice_list(*app.db);
        for (const KeyedRow& row : all->rows(0, all->count()))
            numbers.push_back(row.cells.value(0));
        return numbers;
    }

    int row_of(const QString& bill_no) const
    {
        for (int r = 0; r < browser->model->rowCount(); ++r)
            if (browser->model->cells(r).value(0) == bill_no)
                return r;
        ADD_FAILURE() << "no row for " << bill_no.toStdString();
        return -1;
    }

    void select(std::initializer_list<const char*> numbers)
    {
        browser->tree->clearSelection();
        for (const char* n : numbers)
            browser->tree->selectionModel()->select(browser->model->index(row_of(n), 0),
                                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // The key typed and Return pressed, then the event loop run until the matches are in.
    void search(const QString& key)
    {
        browser->bill_key_entry->setText(key);
        QTest::keyClick(browser->bill_key_entry, Qt::Key_Return);
        finish_search();
    }

    // The event loop run until the search's matches are in (shown, or found to be none).
    void finish_search()
    {
        for (QDeadlineTimer limit(10'000); browser->searching() && !limit.hasExpired();)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ASSERT_FALSE(browser->searching()) << "the search did not end";
    }

    std::vector<Message> messages() const
    {
        std::vector<Message> out;
        for (const auto& s : app.prompter.shown())
            if (s.kind == Kind::Info || s.kind == Kind::Error)
                out.emplace_back(s.title, s.text);
        return out;
    }

    AppFixture app;
    RecordingPrinter printer;
    QPointer<Invoice> browser;
};

} // namespace tovel::testing
