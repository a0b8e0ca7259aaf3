#include "app/kit/form_dialog.h"

#include "app/kit/app_context.h"

namespace tovel {

void set_up_form_dialog(QDialog& form, const QString& title, const QString& object_name, const AppContext& ctx)
{
    form.setWindowTitle(title);
    form.setObjectName(object_name);
    form.setWindowModality(Qt::WindowModal);
    form.setAttribute(Qt::WA_DeleteOnClose);
    form.setStyleSheet(QStringLiteral("QDialog#%1 { background-color: #FFF9EC; }"
                                      " QLabel { color: #3A3226; background-color: transparent; }")
                           .arg(object_name));
    form.setFont(ctx.medium_font);
}

} // namespace tovel
