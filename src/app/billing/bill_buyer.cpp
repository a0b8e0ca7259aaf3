// F4: the buyer of a bill to a registered business. The details live in the open bill until
// it is saved, and go with it into the store.

#include "app/billing/bill_window.h"

#include "app/billing/buyer_form.h"
#include "app/kit/kit.h"

#include <QApplication>

namespace tovel {

void BillWindow::edit_buyer()
{
    if (buyer_form) {
        buyer_form->activateWindow();
        return;
    }
    buyer_form = new BuyerForm(&window_, ctx_, bill_.buyer, [this](const Buyer& buyer) { bill_.buyer = buyer; });
    // The next scan goes where it did before the form.
    QPointer<QWidget> back_to = QApplication::focusWidget();
    // Once the form is gone, so that the window is active again when the focus comes back.
    connect(buyer_form, &QObject::destroyed, this, [this, back_to] {
        window_.activateWindow();
        if (back_to)
            back_to->setFocus(Qt::OtherFocusReason);
    });
    buyer_form->open();
}

} // namespace tovel
