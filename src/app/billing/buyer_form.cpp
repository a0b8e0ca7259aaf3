#include "app/billing/buyer_form.h"

#include "app/kit/form_dialog.h"
#include "app/kit/kit.h"
#include "core/gstin.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tovel {

BuyerForm::BuyerForm(QWidget* owner, AppContext& ctx, const Buyer& current, std::function<void(const Buyer&)> saved)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), ctx_(ctx), saved_(std::move(saved))
{
    set_up_form_dialog(*this, QStringLiteral("Buyer details"), QStringLiteral("buyer_form"), ctx);

    gstin_entry = new QLineEdit(current.gstin, this);
    gstin_entry->setMaxLength(15);
    legal_name_entry = new QLineEdit(current.legal_name, this);
    address_entry = new QPlainTextEdit(current.address, this);
    address_entry->setTabChangesFocus(true);
    address_entry->setFixedHeight(address_entry->fontMetrics().lineSpacing() * 3 + 12);
    state_box = new QComboBox(this);
    for (const QString& code : gst_state_codes())
        state_box->addItem(code + u' ' + gst_state_name(code), code);
    // A new buyer's state is the store's own until the GSTIN says otherwise.
    const QString store_state =
        QString::fromStdString(ctx.generator_settings.data["store"].value("store_gstin", std::string())).left(2);
    const int at = state_box->findData(current.empty() ? store_state : current.state);
    state_box->setCurrentIndex(std::max(at, 0));
    // Typed in capitals, as the GSTIN is printed.
    connect(gstin_entry, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int cursor = gstin_entry->cursorPosition();
        gstin_entry->setText(text.toUpper());
        gstin_entry->setCursorPosition(cursor);
        follow_gstin_state();
    });

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("GSTIN"), gstin_entry);
    fields->addRow(QStringLiteral("Legal name"), legal_name_entry);
    fields->addRow(QStringLiteral("Address"), address_entry);
    fields->addRow(QStringLiteral("State"), state_box);

    auto* save_btn = new QPushButton(QStringLiteral("Save"), this);
    auto* cancel_btn = new QPushButton(QStringLiteral("Cancel"), this);
    save_btn->setDefault(true);
    connect(save_btn, &QPushButton::clicked, this, &BuyerForm::save);
    connect(cancel_btn, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save_btn);
    buttons->addWidget(cancel_btn);

    auto* hint = new QLabel(QStringLiteral("Clear every field and save for a bill without a buyer."), this);
    hint->setFont(ctx.small_font);
    auto* column = new QVBoxLayout(this);
    column->addLayout(fields);
    column->addWidget(hint);
    column->addLayout(buttons);
    setMinimumWidth(static_cast<int>(560 * ctx.screen_ratio.rx));
    gstin_entry->setFocus(Qt::OtherFocusReason);
}

void BuyerForm::follow_gstin_state()
{
    const QString gstin = normalised_gstin(gstin_entry->text());
    if (gstin.size() == 15 && !gstin_problem(gstin)) {
        const int at = state_box->findData(gstin.first(2));
        if (at >= 0)
            state_box->setCurrentIndex(at);
    }
}

void BuyerForm::save()
{
    const CheckedBuyer checked = checked_buyer({gstin_entry->text(), legal_name_entry->text(),
                                                address_entry->toPlainText(), state_box->currentData().toString()});
    if (checked.problem) {
        ctx_.prompter.error(this, QStringLiteral("Buyer details"), *checked.problem);
        return;
    }
    saved_(checked.buyer);
    accept();
}

} // namespace tovel
