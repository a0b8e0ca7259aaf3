#include "app/employees/employee_details_form.h"

#include "app/kit/kit.h"
#include "app/layouts/layout.h"
#include "core/error_log.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>

namespace tovel {

namespace {

// Runs check_password when the confirm-password entry loses the focus to another field of the
// form; the whole window losing the focus (a message box, another window) is no such move.
class FocusOutWatcher : public QObject {
public:
    FocusOutWatcher(QWidget* field, std::function<void()> on_focus_out)
        : QObject(field), on_focus_out_(std::move(on_focus_out))
    {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                on_focus_out_();
        }
        return false;
    }

private:
    std::function<void()> on_focus_out_;
};

} // namespace

EmployeeDetailsForm::EmployeeDetailsForm(Window& window, AppContext& ctx, Navigator& nav, const layout::Screen& screen)
    : QObject(&window), window_(window), ctx_(ctx), nav_(nav), layout_(screen)
{
    begin_screen(window, screen);

    auto plain = [&](const char* name) { return entry(window, screen[name], ctx.medium_font); };
    employee_id_entry = entry(window, screen["employee_id_entry"], ctx.font(18));
    employee_id_entry->setEnabled(false);
    employee_username_entry = plain("employee_username_entry");
    employee_pswd_entry = plain("employee_pswd_entry");
    mask_password(employee_pswd_entry);

    pswd_dont_match = window.place(new QLabel(QStringLiteral("Passwords don't match."), &window),
                                   screen["pswd_dont_match"]);
    pswd_dont_match->setFont(ctx.font(10));
    pswd_dont_match->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    pswd_dont_match->setStyleSheet("QLabel { color: #FF0000; background-color: #ffffff; }");
    pswd_dont_match->hide();

    employee_pswd_re_entry = plain("employee_pswd_re_entry");
    mask_password(employee_pswd_re_entry);
    employee_name_entry = plain("employee_name_entry");
    employee_phone_entry = plain("employee_phone_entry");
    validate_with(employee_phone_entry, validate_int);

    const layout::Widget& desg = screen["employee_desg_entry"];
    employee_desg_entry = read_only_combo(window, designation_choices(), ComboLook::Designation, desg.relx, desg.rely,
                                          desg.w, desg.h, ctx.font(14));
    employee_desg_entry->setCurrentText(QStringLiteral("Employee"));

    employee_mail_entry = plain("employee_mail_entry");
    employee_address1_entry = plain("employee_address1_entry");
    employee_address2_entry = plain("employee_address2_entry");

    // Up from the name goes back to the password, past its confirmation; address line 2 ends
    // the chain without an Up of its own.
    focus_chain({employee_username_entry, employee_pswd_entry, employee_pswd_re_entry, employee_name_entry,
                 employee_phone_entry, employee_desg_entry, employee_mail_entry, employee_address1_entry});
    bind_key(employee_name_entry, Qt::Key_Up, [this] { employee_pswd_entry->setFocus(Qt::BacktabFocusReason); });
    for (int key : {Qt::Key_Return, Qt::Key_Down})
        bind_key(employee_address1_entry, key, [this] { employee_address2_entry->setFocus(Qt::TabFocusReason); });

    new FocusOutWatcher(employee_pswd_re_entry, [this] { check_password(); });
    select_all_on_focus(window);
}

void EmployeeDetailsForm::check_password()
{
    if (tovel::check_password(employee_pswd_entry->text(), employee_pswd_re_entry->text())) {
        pswd_dont_match->hide();
        return;
    }
    pswd_dont_match->show();
    employee_pswd_re_entry->setFocus(Qt::OtherFocusReason);
}

EmployeeFormFields EmployeeDetailsForm::fields() const
{
    return EmployeeFormFields{.emp_id = employee_id_entry->text(),
                              .username = employee_username_entry->text(),
                              .password = employee_pswd_entry->text(),
                              .password_again = employee_pswd_re_entry->text(),
                              .name = employee_name_entry->text(),
                              .phone = employee_phone_entry->text(),
                              .designation = employee_desg_entry->currentText(),
                              .mail = employee_mail_entry->text(),
                              .address1 = employee_address1_entry->text(),
                              .address2 = employee_address2_entry->text()};
}

std::vector<QLineEdit*> EmployeeDetailsForm::plain_entries() const
{
    return {employee_username_entry, employee_pswd_entry, employee_pswd_re_entry,  employee_name_entry,
            employee_phone_entry,    employee_mail_entry, employee_address1_entry, employee_address2_entry};
}

void EmployeeDetailsForm::show_id(const QString& emp_id)
{
    employee_id_entry->setEnabled(true);
    employee_id_entry->setText(emp_id);
    employee_id_entry->setEnabled(false);
}

void EmployeeDetailsForm::guarded_save(const QString& failure_text, const std::function<void()>& save)
{
    try {
        save();
    } catch (const std::exception& e) {
        ctx_.log.error(e);
        ctx_.prompter.error(&window_, employee_form_error_title, failure_text);
    }
}

} // namespace tovel
