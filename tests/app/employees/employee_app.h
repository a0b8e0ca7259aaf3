#pragma once

// The employee browser opened from a hub over a fresh store, with short ways to put employees
// in (placeholder digests, so no hashing), select rows, click them and read what is shown.

#include "app/employees/add_employee_details.h"
#include "app/employees/employee.h"
#include "app/employees/update_employee_details.h"
#include "app/kit/kit.h"
#include "app/support/app_fixture.h"
#include "core/employee_store.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace tovel::testing {

using Kind = ScriptedPrompter::Kind;

class EmployeeApp : public ::testing::Test {
protected:
    explicit EmployeeApp(QSize work_area = design_screen) : app(work_area) {}

    void put(int id, const QString& username, const QString& name = "Some One", const QString& designation = "Employee",
             const QString& address = "\n")
    {
        insert_employee(*app.db, employee_row(EmployeeRecord{.emp_id = QString::number(id),
                                                             .emp_username = username,
                                                             .emp_name = name,
                                                             .emp_mail = username + "@shop.in",
                                                             .emp_phone = "9876543210",
                                                             .emp_address = address,
                                                             .emp_password = "digest",
                                                             .emp_designation = designation}));
    }

    // The hub, then the browser over it.
    void open()
    {
        app.nav->open(WindowSlot::Hub, nullptr);
        app.nav->open(WindowSlot::Employees, app.nav->window(WindowSlot::Hub));
        browser = app.nav->screen<Employee>();
        ASSERT_TRUE(browser);
    }

    std::vector<QString> shown_ids() const
    {
        std::vector<QString> ids;
        for (const QStringList& row : browser->model->rows())
            ids.push_back(row.value(emp::emp_id));
        return ids;
    }

    std::vector<QString> stored_ids() const
    {
        std::vector<QString> ids;
        for (const EmployeeCells& row : list_employees(*app.db))
            ids.push_back(row[emp::emp_id]);
        return ids;
    }

    int row_of(const QString& emp_id) const
    {
        const auto& rows = browser->model->rows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].value(emp::emp_id) == emp_id)
                return static_cast<int>(i);
        ADD_FAILURE() << "no row for id " << emp_id.toStdString();
        return -1;
    }

    void select(std::initializer_list<const char*> emp_ids)
    {
        browser->tree->clearSelection();
        for (const char* id : emp_ids)
            browser->tree->selectionModel()->select(browser->model->index(row_of(id), 0),
                                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // The middle of a row, in the table's own coordinates, and in the heading row.
    QPoint row_point(const QString& emp_id) const
    {
        QTableView* t = browser->tree;
        return t->viewport()->mapTo(t, t->visualRect(browser->model->index(row_of(emp_id), 0)).center());
    }
    QPoint heading_point() const { return header_of(browser->tree)->geometry().center(); }

    void double_click_row(const QString& emp_id)
    {
        QTableView* t = browser->tree;
        const QPoint p = t->viewport()->mapFrom(t, row_point(emp_id));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, p);
    }

    UpdateEmployeeDetails* update_form() const
    {
        return app.nav->window(WindowSlot::EmployeeUpdate)
                   ? app.nav->window(WindowSlot::EmployeeUpdate)->findChild<UpdateEmployeeDetails*>()
                   : nullptr;
    }
    AddEmployeeDetails* add_form() const
    {
        return app.nav->window(WindowSlot::EmployeeAdd)
                   ? app.nav->window(WindowSlot::EmployeeAdd)->findChild<AddEmployeeDetails*>()
                   : nullptr;
    }

    // Shown and active, so that focus means something. A form is a window of its browser's,
    // which already counts as active for qWaitForWindowActive: wait for the application's.
    static void activate(QWidget* window)
    {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }));
    }

    // Exactly one box was shown since the prompter was last cleared: an error of this title and
    // text owned by `owner`.
    ::testing::AssertionResult only_error(const QWidget* owner, const QString& title, const QString& text) const
    {
        const auto& shown = app.prompter.shown();
        if (shown.size() != 1)
            return ::testing::AssertionFailure() << shown.size() << " boxes shown";
        const auto& s = shown.front();
        if (s.kind != Kind::Error || s.owner != owner || s.title != title || s.text != text)
            return ::testing::AssertionFailure()
                   << kind_name(s.kind) << " \"" << s.title.toStdString() << "\" / \"" << s.text.toStdString()
                   << "\" owned by \"" << s.owner_title.toStdString() << "\"";
        return ::testing::AssertionSuccess();
    }

    std::vector<std::pair<QString, QString>> messages(Kind kind) const
    {
        std::vector<std::pair<QString, QString>> out;
        for (const auto& s : app.prompter.of_kind(kind))
            out.emplace_back(s.title, s.text);
        return out;
    }

    AppFixture app;
    QPointer<Employee> browser;
};

} // namespace tovel::testing
