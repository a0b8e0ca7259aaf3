#pragma once

// The fields that the add-employee and update-employee forms share, at the same places in both:
// the entries with their focus chain, the designation box, the confirm-password notice and
// check_password. Each form adds its two buttons and its own save.

#include "core/employee_form.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;

namespace tovel {

class AppContext;
class Navigator;
class Window;

namespace layout {
struct Screen;
}

class EmployeeDetailsForm : public QObject {
    Q_OBJECT
public:
    // Shows the notice and keeps the focus in the confirm-password entry while the two
    // password entries differ; hides the notice once they agree.
    void check_password();

    // The entries exactly as typed.
    EmployeeFormFields fields() const;

    QLineEdit* employee_id_entry;
    QLineEdit* employee_username_entry;
    QLineEdit* employee_pswd_entry;
    QLabel* pswd_dont_match;
    QLineEdit* employee_pswd_re_entry;
    QLineEdit* employee_name_entry;
    QLineEdit* employee_phone_entry;
    QComboBox* employee_desg_entry;
    QLineEdit* employee_mail_entry;
    QLineEdit* employee_address1_entry;
    QLineEdit* employee_address2_entry;

protected:
    EmployeeDetailsForm(Window& window, AppContext& ctx, Navigator& nav, const layout::Screen& screen);

    // Every entry but the disabled id entry.
    std::vector<QLineEdit*> plain_entries() const;
    // The id entry shows `emp_id` and stays disabled.
    void show_id(const QString& emp_id);

    // Runs the write of a save and what follows it; a failure is logged and reported with
    // `failure_text`, and the form keeps its values.
    void guarded_save(const QString& failure_text, const std::function<void()>& save);

    Window& window_;
    AppContext& ctx_;
    Navigator& nav_;
    const layout::Screen& layout_;
};

} // namespace tovel
