#pragma once

// The small forms that open over a screen (buyer details, a return, the day close): modal to
// the window under them, gone when closed, in the message box's colours and the medium font.

#include <QDialog>
#include <QString>

namespace tovel {

struct AppContext;

void set_up_form_dialog(QDialog& form, const QString& title, const QString& object_name, const AppContext& ctx);

} // namespace tovel
