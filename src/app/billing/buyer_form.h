#pragma once

// The buyer's details for a bill to a registered business (F4 in the billing window): GSTIN,
// legal name, address and state. Save checks them and hands them on; a GSTIN that fails the
// check is refused with the reason, and the form stays open for the correction.

#include "core/buyer.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace tovel {

class AppContext;

class BuyerForm : public QDialog {
public:
    // `saved` gets the checked details (empty when every field was cleared: no buyer).
    BuyerForm(QWidget* owner, AppContext& ctx, const Buyer& current, std::function<void(const Buyer&)> saved);

    void save();

    QLineEdit* gstin_entry;
    QLineEdit* legal_name_entry;
    QPlainTextEdit* address_entry;
    QComboBox* state_box; // "29 Karnataka"; its data is the code

private:
    void follow_gstin_state();

    AppContext& ctx_;
    std::function<void(const Buyer&)> saved_;
};

} // namespace tovel
