#include "app/kit/message_box.h"

#include "app/kit/widgets.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace tovel {

namespace {

// Design sizes, like the screens': scaled by the screen ratio.
constexpr int box_width = 470;
constexpr int button_width = 120;
constexpr int button_height = 38;
constexpr int margin = 24;

QPushButton* box_button(QDialog* box, const QString& text, ScreenRatio r, const QColor& colour)
{
    auto* b = new QPushButton(text, box);
    b->setFont(scaled_font(r, 16, true));
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedSize(static_cast<int>(button_width * r.rx), static_cast<int>(button_height * r.ry));
    b->setStyleSheet(QString("QPushButton { border: 2px solid %1; color: black; background-color: %1; }"
                             " QPushButton:focus { border: 2px solid %2; }")
                         .arg(colour.name(), colours::focus_accent.name()));
    return b;
}

} // namespace

MessageBox::MessageBox(QWidget* owner, Kind kind, const QString& title, const QString& text, ScreenRatio r)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(title);
    setObjectName(QStringLiteral("message_box"));
    // Modal to the whole program, like the owner-less boxes, so no other window takes input.
    setWindowModality(Qt::ApplicationModal);
    const QColor band = kind == Kind::Error ? QColor("#E0533D") : colours::logout_amber;
    setStyleSheet(QString("QDialog#message_box { background-color: #FFF9EC; border-top: %1px solid %2; }"
                          " QLabel { color: #3A3226; background-color: transparent; }")
                      .arg(std::max(4, static_cast<int>(6 * r.ry)))
                      .arg(band.name()));

    heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("heading"));
    heading->setFont(scaled_font(r, 18, true));
    message = new QLabel(text, this);
    message->setObjectName(QStringLiteral("message"));
    message->setFont(scaled_font(r, 14));
    message->setWordWrap(true);
    message->setTextFormat(Qt::PlainText);
    const int inner = static_cast<int>((box_width - 2 * margin) * r.rx);
    message->setFixedWidth(inner);
    heading->setFixedWidth(inner);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    if (kind == Kind::Question) {
        yes = box_button(this, QStringLiteral("Yes"), r, colours::button_yellow);
        no = box_button(this, QStringLiteral("No"), r, QColor("#EFE7D4"));
        buttons->addWidget(yes);
        buttons->addSpacing(static_cast<int>(12 * r.rx));
        buttons->addWidget(no);
        connect(no, &QPushButton::clicked, this, &QDialog::reject);
    } else {
        yes = box_button(this, QStringLiteral("OK"), r, colours::button_yellow);
        buttons->addWidget(yes);
    }
    yes->setObjectName(QStringLiteral("yes"));
    connect(yes, &QPushButton::clicked, this, &QDialog::accept);
    yes->setDefault(true);
    yes->setFocus(Qt::OtherFocusReason);

    auto* column = new QVBoxLayout(this);
    const int mx = static_cast<int>(margin * r.rx), my = static_cast<int>(margin * r.ry);
    column->setContentsMargins(mx, my, mx, static_cast<int>(margin * 0.75 * r.ry));
    column->setSpacing(static_cast<int>(10 * r.ry));
    column->addWidget(heading);
    column->addWidget(message);
    column->addSpacing(static_cast<int>(8 * r.ry));
    column->addLayout(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize);
}

bool MessageBox::ask()
{
    place(QApplication::focusWidget());
    return exec() == QDialog::Accepted;
}

void MessageBox::make_no_the_default()
{
    if (!no)
        return;
    yes->setDefault(false);
    no->setDefault(true);
    no->setFocus(Qt::OtherFocusReason);
}

void MessageBox::place(const QWidget* keep_clear)
{
    adjustSize();
    const QWidget* over = parentWidget() && parentWidget()->isVisible() ? parentWidget()->window() : nullptr;
    const QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QRect around = over ? over->frameGeometry() : area;
    QRect box(QPoint(0, 0), frameGeometry().size().expandedTo(size()));
    box.moveCenter(around.center());
    if (keep_clear && keep_clear->isVisible()) {
        const QRect field(keep_clear->mapToGlobal(QPoint(0, 0)), keep_clear->size());
        const int gap = 12;
        if (box.intersects(field.adjusted(-gap, -gap, gap, gap))) {
            if (field.bottom() + gap + box.height() <= area.bottom())
                box.moveTop(field.bottom() + gap);
            else
                box.moveBottom(field.top() - gap);
        }
    }
    box.moveLeft(std::clamp(box.left(), area.left(), std::max(area.left(), area.right() - box.width())));
    box.moveTop(std::clamp(box.top(), area.top(), std::max(area.top(), area.bottom() - box.height())));
    move(box.topLeft());
}

} // namespace tovel
