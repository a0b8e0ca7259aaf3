#include "app/kit/prompter.h"

#include <QFileDialog>
#include <QMessageBox>

namespace tovel {

namespace {

QMessageBox::StandardButton show_box(QWidget* owner, QMessageBox::Icon icon, const QString& title,
                                     const QString& text, QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, title, text, buttons, owner);
    // Modal to the whole program, like the owner-less boxes, so no other window takes input.
    box.setWindowModality(Qt::ApplicationModal);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace

void QtPrompter::info(QWidget* owner, const QString& title, const QString& text)
{
    show_box(owner, QMessageBox::Information, title, text, QMessageBox::Ok);
}

void QtPrompter::error(QWidget* owner, const QString& title, const QString& text)
{
    show_box(owner, QMessageBox::Critical, title, text, QMessageBox::Ok);
}

bool QtPrompter::ask(QWidget* owner, const QString& title, const QString& text)
{
    return show_box(owner, QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

QString QtPrompter::open_file(QWidget* owner, const QString& title, const QString& filter)
{
    return QFileDialog::getOpenFileName(owner, title, QString(), filter);
}

QString QtPrompter::choose_folder(QWidget* owner, const QString& title)
{
    return QFileDialog::getExistingDirectory(owner, title);
}

} // namespace tovel
