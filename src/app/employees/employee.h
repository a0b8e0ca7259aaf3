#pragma once

// The employee browser: every stored employee in a table, the search on id, name and
// designation, delete (never the master admin), and the add and update forms over it.

#include "app/kit/browser_frame.h"
#include "core/employee_store.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <vector>

class QMenu;

namespace tovel {

class AppContext;
class Navigator;
class TextRowsModel;
class Window;

class Employee : public QObject, public BrowserFrame {
    Q_OBJECT
public:
    Employee(Window& window, AppContext& ctx, Navigator& nav);

    // The table emptied and filled with every stored employee, in store order.
    void DisplayData();
    // The key's matches, or "No employee found." with the rows left as they were.
    void search_employees();
    // After the question, the selected employees deleted in one commit, the master admin kept.
    void delete_emp();
    // The update form for the one selected employee. `pos` is where the click that asks for it
    // lay, in the table's own coordinates (its heading row at the top): a click on the heading
    // row opens nothing, and the form re-selects the row at that height after saving.
    void update_emp(QPoint pos);
    // The "Update" / "Delete" menu at `pos` (table coordinates), for the current selection.
    void show_context_menu(QPoint pos);
    // A new add form over the browser.
    void add_employee();
    // A form window's close button: after the question, the form closed and the table reloaded.
    void exit_custom(Window* form_window);
    void Exit();
    void Logout();

    // After an update: the row at `pos` (table coordinates), if any, selected and made current.
    void select_row_at(QPoint pos);

    QLineEdit*& employee_key_entry{key_entry};
    QPushButton*& employee_search_btn{search_btn};
    QPushButton* add_employee_btn;
    TextRowsModel* model;
    // The open pop-up menu, if any.
    QPointer<QMenu> context_menu;

private:
    void show_rows(const std::vector<EmployeeCells>& rows);
    bool in_heading(QPoint pos) const;

    Window& window_;
    AppContext& ctx_;
    Navigator& nav_;
};

} // namespace tovel
