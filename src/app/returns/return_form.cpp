#include "app/returns/return_form.h"

#include "app/kit/form_dialog.h"
#include "app/kit/kit.h"
#include "core/clock.h"
#include "core/credit_note_saving.h"
#include "core/credit_note_store.h"
#include "core/error_log.h"
#include "core/numbers.h"
#include "core/tills.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tovel {

namespace {

const QString title = QStringLiteral("Return / exchange");

QString rupees(Paise paise)
{
    return money_text(to_rupees(paise));
}

} // namespace

ReturnForm::ReturnForm(QWidget* owner, AppContext& ctx, const QString& e_id, const QString& bill_no, Handlers handlers)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ctx_(ctx),
      e_id_(e_id),
      handlers_(std::move(handlers))
{
    set_up_form_dialog(*this, title, QStringLiteral("return_form"), ctx);

    bill_entry = new QLineEdit(bill_no, this);
    bill_entry->setPlaceholderText(QStringLiteral("GQP0000001"));
    bind_key(bill_entry, Qt::Key_Return, [this] { find_bill(); });
    auto* find_btn = new QPushButton(QStringLiteral("Find"), this);
    find_btn->setAutoDefault(false);
    connect(find_btn, &QPushButton::clicked, this, &ReturnForm::find_bill);
    auto* bill_row = new QHBoxLayout;
    bill_row->addWidget(new QLabel(QStringLiteral("Bill No"), this));
    bill_row->addWidget(bill_entry, 1);
    bill_row->addWidget(find_btn);

    bill_label = new QLabel(this);
    bill_label->setFont(ctx.small_font);
    bill_label->setWordWrap(true);
    lines_table = new QTableWidget(0, 5, this);
    lines_table->setHorizontalHeaderLabels({QStringLiteral("Id"), QStringLiteral("Item"), QStringLiteral("Sold"),
                                            QStringLiteral("Back"), QStringLiteral("Return")});
    lines_table->verticalHeader()->hide();
    lines_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lines_table->setSelectionMode(QAbstractItemView::NoSelection);
    lines_table->setTabKeyNavigation(false);

    total_label = new QLabel(this);
    refund_mode = new QComboBox(this);
    refund_mode->addItems({QStringLiteral("Cash"), QStringLiteral("Card"), QStringLiteral("UPI/wallet")});
    auto* money_row = new QHBoxLayout;
    money_row->addWidget(total_label, 1);
    money_row->addWidget(new QLabel(QStringLiteral("Refund by"), this));
    money_row->addWidget(refund_mode);

    refund_btn = new QPushButton(QStringLiteral("Refund"), this);
    exchange_btn = new QPushButton(QStringLiteral("Exchange"), this);
    auto* cancel_btn = new QPushButton(QStringLiteral("Cancel"), this);
    for (QPushButton* b : {refund_btn, exchange_btn, cancel_btn})
        b->setAutoDefault(false);
    connect(refund_btn, &QPushButton::clicked, this, &ReturnForm::refund);
    connect(exchange_btn, &QPushButton::clicked, this, &ReturnForm::exchange);
    connect(cancel_btn, &QPushButton::clicked, this, &QDialog::reject);
    exchange_btn->setVisible(bool(handlers_.exchanged));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(refund_btn);
    buttons->addWidget(exchange_btn);
    buttons->addWidget(cancel_btn);

    auto* hint = new QLabel(handlers_.exchanged
                                ? QStringLiteral("Exchange sets the credit note against the next bill rung up here; "
                                                 "beyond that bill it is refunded by the mode chosen.")
                                : QStringLiteral("An exchange is rung up at the till (F6)."),
                            this);
    hint->setFont(ctx.small_font);
    hint->setWordWrap(true);
    auto* column = new QVBoxLayout(this);
    column->addLayout(bill_row);
    column->addWidget(bill_label);
    column->addWidget(lines_table, 1);
    column->addLayout(money_row);
    column->addWidget(hint);
    column->addLayout(buttons);
    setMinimumSize(static_cast<int>(760 * ctx.screen_ratio.rx), static_cast<int>(460 * ctx.screen_ratio.ry));

    if (bill_no.isEmpty()) {
        show_total();
        bill_entry->setFocus(Qt::OtherFocusReason);
    } else {
        find_bill();
    }
}

void ReturnForm::find_bill()
{
    bill_.reset();
    units.clear();
    lines_table->setRowCount(0);
    const QString bill_no = bill_entry->text().trimmed().toUpper();
    try {
        bill_ = returnable_bill(ctx_.db, bill_no);
        if (!bill_)
            bill_label->setText(QStringLiteral("No bill %1 is stored.").arg(bill_no));
    } catch (const std::exception& e) {
        ctx_.log.error(e);
        bill_label->setText(QString::fromStdString(e.what()));
    }
    if (!bill_) {
        show_total();
        bill_entry->setFocus(Qt::OtherFocusReason);
        bill_entry->selectAll();
        return;
    }
    QString about = QStringLiteral("Bill %1 of %2.").arg(bill_->bill_no, bill_->date);
    if (bill_->before_ledger)
        about += QStringLiteral(" Stored before the ledger: returned by product at today's prices.");
    bill_label->setText(about);
    lines_table->setRowCount(static_cast<int>(bill_->lines.size()));
    for (std::size_t i = 0; i < bill_->lines.size(); ++i) {
        const ReturnableLine& line = bill_->lines[i];
        const int row = static_cast<int>(i);
        const QStringList cells{line.sold.product_id, line.sold.description, int_text(line.sold.quantity),
                                int_text(line.returned)};
        for (int c = 0; c < cells.size(); ++c)
            lines_table->setItem(row, c, new QTableWidgetItem(cells[c]));
        auto* spin = new QSpinBox(lines_table);
        spin->setRange(0, static_cast<int>(std::max<std::int64_t>(line.returnable(), 0)));
        spin->setEnabled(line.returnable() > 0);
        connect(spin, &QSpinBox::valueChanged, this, &ReturnForm::show_total);
        lines_table->setCellWidget(row, 4, spin);
        units.push_back(spin);
    }
    lines_table->resizeColumnsToContents();
    // The item's description takes the width the figures leave.
    lines_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    show_total();
    const auto first = std::find_if(units.begin(), units.end(), [](QSpinBox* s) { return s->isEnabled(); });
    if (first == units.end())
        bill_label->setText(about + QStringLiteral(" Everything on it has come back already."));
    else
        (*first)->setFocus(Qt::OtherFocusReason);
}

ReturnRequest ReturnForm::request() const
{
    ReturnRequest request{
        bill_ ? bill_->bill_no : QString(), e_id_, refund_mode->currentText(), {}, till_name(ctx_.config_data)};
    for (std::size_t i = 0; i < units.size(); ++i)
        if (units[i]->value() > 0)
            request.picks.push_back({bill_->lines[i].sold.position, units[i]->value()});
    return request;
}

std::optional<CreditNote> ReturnForm::chosen_note() const
{
    if (!bill_)
        return std::nullopt;
    try {
        return credit_note_of(*bill_, request());
    } catch (const RefundError&) {
        return std::nullopt;
    }
}

void ReturnForm::show_total()
{
    const std::optional<CreditNote> note = chosen_note();
    total_label->setText(QStringLiteral("Credit note: ") + rupees(note ? note->total() : 0));
    refund_btn->setEnabled(note.has_value());
    exchange_btn->setEnabled(note.has_value());
}

void ReturnForm::refund()
{
    const std::optional<CreditNote> chosen = chosen_note();
    if (!chosen)
        return;
    if (!ctx_.prompter.ask(this, title,
                           QStringLiteral("Refund %1 by %2 on a credit note for %3?")
                               .arg(rupees(chosen->total()), chosen->refund_mode, chosen->bill_no)))
        return;
    try {
        const CreditNote note = save_credit_note(ctx_.db.address(), request(), ctx_.clock.now());
        accept();
        handlers_.refunded(note);
    } catch (const RefundError& e) {
        // Another till took some of it back meanwhile: show what is left.
        ctx_.prompter.error(this, title, QString::fromStdString(e.what()));
        find_bill();
    } catch (const std::exception& e) {
        ctx_.log.error(e);
        ctx_.prompter.error(this, title, QStringLiteral("Something went wrong while storing the credit note!"));
    }
}

void ReturnForm::exchange()
{
    const std::optional<CreditNote> chosen = chosen_note();
    if (!chosen || !handlers_.exchanged)
        return;
    const ReturnRequest chosen_request = request();
    accept();
    handlers_.exchanged(chosen_request, chosen->total());
}

} // namespace tovel
