#include "app/kit/prompter.h"

#include "app/kit/message_box.h"

#include <QFileDialog>
#include <QInputDialog>

namespace tovel {

void QtPrompter::info(QWidget* owner, const QString& title, const QString& text)
{
    MessageBox(owner, MessageBox::Kind::Info, title, text, {rx_, ry_}).ask();
}

void QtPrompter::error(QWidget* owner, const QString& title, const QString& text)
{
    MessageBox(owner, MessageBox::Kind::Error, title, text, {rx_, ry_}).ask();
}

bool QtPrompter::ask(QWidget* owner, const QString& title, const QString& text)
{
    return MessageBox(owner, MessageBox::Kind::Question, title, text, {rx_, ry_}).ask();
}

bool QtPrompter::ask_default_no(QWidget* owner, const QString& title, const QString& text)
{
    MessageBox box(owner, MessageBox::Kind::Question, title, text, {rx_, ry_});
    box.make_no_the_default();
    return box.ask();
}

QString QtPrompter::open_file(QWidget* owner, const QString& title, const QString& filter)
{
    return QFileDialog::getOpenFileName(owner, title, QString(), filter);
}

QString QtPrompter::choose_folder(QWidget* owner, const QString& title)
{
    return QFileDialog::getExistingDirectory(owner, title);
}

QString QtPrompter::ask_text(QWidget* owner, const QString& title, const QString& label, const QString& initial)
{
    bool ok = false;
    const QString text = QInputDialog::getText(owner, title, label, QLineEdit::Normal, initial, &ok);
    return ok ? text : QString();
}

} // namespace tovel
