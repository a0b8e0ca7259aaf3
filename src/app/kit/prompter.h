#pragma once

// Every message box, yes/no question and file or folder chooser of the program goes through a
// Prompter, so that tests can see what was shown and answer it. `owner` is the window the box
// belongs to (it cannot be used until the box is answered); null means no owner.

#include <QString>

class QWidget;

namespace tovel {

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual void info(QWidget* owner, const QString& title, const QString& text) = 0;
    virtual void error(QWidget* owner, const QString& title, const QString& text) = 0;
    // Yes/No; true for Yes.
    virtual bool ask(QWidget* owner, const QString& title, const QString& text) = 0;
    // The same with No as the button that Return presses, for a Yes that cannot be undone: a
    // stray Return (a scanner's, say) then answers No. A prompter without default buttons asks
    // as ask() does.
    virtual bool ask_default_no(QWidget* owner, const QString& title, const QString& text)
    {
        return ask(owner, title, text);
    }
    // The chosen file, or empty when cancelled. `filter` as for QFileDialog ("CSV files (*.csv)").
    virtual QString open_file(QWidget* owner, const QString& title, const QString& filter) = 0;
    // The chosen folder, or empty when cancelled.
    virtual QString choose_folder(QWidget* owner, const QString& title) = 0;
    // One line typed under `label`, offered as `initial`; a null text when cancelled. A prompter
    // that cannot ask answers as Cancel does.
    virtual QString ask_text(QWidget* owner, const QString& title, const QString& label, const QString& initial)
    {
        (void)owner, (void)title, (void)label, (void)initial;
        return {};
    }
};

// The program's own modal message boxes (message_box.h), scaled like the screens, and
// QFileDialog.
class QtPrompter : public Prompter {
public:
    // The boxes' fonts and sizes follow the screen like the screens' widgets.
    void set_screen_ratio(double rx, double ry)
    {
        rx_ = rx;
        ry_ = ry;
    }

    void info(QWidget* owner, const QString& title, const QString& text) override;
    void error(QWidget* owner, const QString& title, const QString& text) override;
    bool ask(QWidget* owner, const QString& title, const QString& text) override;
    bool ask_default_no(QWidget* owner, const QString& title, const QString& text) override;
    QString open_file(QWidget* owner, const QString& title, const QString& filter) override;
    QString choose_folder(QWidget* owner, const QString& title) override;
    QString ask_text(QWidget* owner, const QString& title, const QString& label, const QString& initial) override;

private:
    double rx_ = 1.0, ry_ = 1.0;
};

// The confirmations shared by many screens.
inline bool ask_exit(Prompter& p, QWidget* owner)
{
    return p.ask(owner, "Exit", "Are you sure you want to exit?");
}
inline bool ask_logout(Prompter& p, QWidget* owner)
{
    return p.ask(owner, "Logout", "Are you sure you want to logout?");
}
inline bool ask_cancel(Prompter& p, QWidget* owner)
{
    return p.ask(owner, "Cancel", "Are you sure you want to cancel?");
}

} // namespace tovel
