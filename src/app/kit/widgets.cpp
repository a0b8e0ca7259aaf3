#include "app/kit/widgets.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QPointer>
#include <QTimer>

namespace tovel {

QLabel* background(Window& window, const QString& image_name)
{
    auto* label = new QLabel(&window);
    label->setPixmap(resize_image(window.ctx().image(image_name), window.size()));
    label->setGeometry(QRect(QPoint(0, 0), window.size()));
    label->lower();
    label->show();
    return label;
}

QLabel* begin_screen(Window& window, const layout::Screen& screen)
{
    window.setWindowTitle(QString::fromUtf8(screen.title.data(), static_cast<qsizetype>(screen.title.size())));
    auto* label = new QLabel(&window);
    label->setPixmap(window.ctx().background(screen, window.size()));
    label->setGeometry(QRect(QPoint(0, 0), window.size()));
    label->lower();
    label->show();
    return label;
}

namespace {

QPushButton* picture_button(Window& window, const QPixmap& picture, double relx, double rely, int w, int h,
                            std::function<void()> on_click)
{
    const QSize size = picture.size();
    auto* button = new QPushButton(&window);
    button->setIcon(QIcon(picture));
    button->setIconSize(size);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet("QPushButton { border: 0px; padding: 0px; background-color: #ffffff; }");
    if (on_click)
        QObject::connect(button, &QPushButton::clicked, button, [on_click] { on_click(); });
    return window.place(button, relx, rely, w, h);
}

QSize picture_size(const Window& window, int w, int h)
{
    const ScreenRatio r = window.ctx().screen_ratio;
    return {static_cast<int>(w * r.rx), static_cast<int>(h * r.ry)};
}

} // namespace

QPushButton* image_button(Window& window, const QString& image_name, double relx, double rely, int w, int h,
                          std::function<void()> on_click)
{
    return picture_button(window, resize_image(window.ctx().image(image_name), picture_size(window, w, h)), relx, rely,
                          w, h, std::move(on_click));
}

QPushButton* image_button(Window& window, const QString& image_name, const layout::Widget& at,
                          std::function<void()> on_click)
{
    if (at.picture.file.empty())
        return image_button(window, image_name, at.relx, at.rely, at.w, at.h, std::move(on_click));
    return picture_button(window, window.ctx().button_picture(at, picture_size(window, at.w, at.h)), at.relx, at.rely,
                          at.w, at.h, std::move(on_click));
}

QPushButton* text_button(Window& window, const QString& text, double relx, double rely, int w, int h,
                         std::function<void()> on_click, const QColor& colour)
{
    auto* button = new QPushButton(text, &window);
    button->setFont(window.ctx().font(16, true));
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    const QString c = colour.name();
    button->setStyleSheet(QString("QPushButton { border: 0px; color: black; background-color: %1; }"
                                  " QPushButton:pressed { background-color: %1; }")
                              .arg(c));
    show_focus(button);
    if (on_click)
        QObject::connect(button, &QPushButton::clicked, button, [on_click] { on_click(); });
    return window.place(button, relx, rely, w, h);
}

namespace {

// A ring of 2 pixels in the accent colour just outside the widget while it has the focus. It
// lies outside, behind the widget, so the widget's own text keeps all its room.
class FocusRing : public QObject {
public:
    explicit FocusRing(QWidget* widget) : QObject(widget), widget_(widget) { widget->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            show_ring();
            break;
        case QEvent::FocusOut:
        case QEvent::Hide:
            if (ring_)
                ring_->hide();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (ring_ && ring_->isVisible())
                show_ring();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void show_ring()
    {
        QWidget* parent = widget_->parentWidget();
        if (!parent)
            return;
        if (!ring_) {
            ring_ = new QFrame(parent);
            ring_->setObjectName(QStringLiteral("focus_ring"));
            ring_->setAttribute(Qt::WA_TransparentForMouseEvents);
            ring_->setStyleSheet(QString("QFrame#focus_ring { border: 2px solid %1; background: transparent; }")
                                     .arg(colours::focus_accent.name()));
        }
        ring_->setGeometry(widget_->geometry().adjusted(-2, -2, 2, 2));
        ring_->stackUnder(widget_);
        ring_->show();
    }

    QWidget* widget_;
    QPointer<QFrame> ring_;
};

QString entry_style(EntryLook look)
{
    // A locked field (disabled or read-only) is drawn greyed-in, so it does not look editable.
    const QString border = look == EntryLook::Flat ? QStringLiteral("0px") : QStringLiteral("2px groove #a0a0a0");
    return QString("QLineEdit { border: %1; background-color: #ffffff; color: black; }"
                   " QLineEdit:read-only, QLineEdit:disabled { background-color: %2; color: %3; }")
        .arg(border, colours::locked_field.name(), colours::locked_text.name());
}

} // namespace

void show_focus(QWidget* widget)
{
    for (QObject* child : widget->children())
        if (dynamic_cast<FocusRing*>(child))
            return;
    new FocusRing(widget);
}

QPushButton* close_button(Window& window, const QString& text, const layout::Widget& at)
{
    return text_button(window, text, at, [w = &window] { w->request_close(); });
}

QLineEdit* entry(Window& window, double relx, double rely, int w, int h, const QFont& font, EntryLook look)
{
    auto* e = new QLineEdit(&window);
    e->setFont(font);
    if (look == EntryLook::Flat)
        e->setFrame(false);
    e->setStyleSheet(entry_style(look));
    show_focus(e);
    return window.place(e, relx, rely, w, h);
}

void mask_password(QLineEdit* entry)
{
    entry->setEchoMode(QLineEdit::Password);
    entry->setStyleSheet(entry->styleSheet() + " QLineEdit { lineedit-password-character: 42; }");
}

QValidator::State RuleValidator::validate(QString& input, int&) const
{
    return rule_(input) ? Acceptable : Invalid;
}

void validate_with(QLineEdit* entry, TextRule rule)
{
    entry->setValidator(new RuleValidator(rule, entry));
}

namespace {

class SelectAllOnFocus : public QObject {
public:
    explicit SelectAllOnFocus(QLineEdit* entry) : QObject(entry) { entry->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            auto* e = static_cast<QLineEdit*>(watched);
            e->selectAll();
            // A click places the cursor after the focus arrives: select again once it has.
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
                QTimer::singleShot(0, e, &QLineEdit::selectAll);
        }
        return false;
    }
};

} // namespace

void select_all_on_focus(QLineEdit* entry)
{
    for (QObject* child : entry->children())
        if (dynamic_cast<SelectAllOnFocus*>(child))
            return;
    new SelectAllOnFocus(entry);
}

void select_all_on_focus(Window& window)
{
    for (QLineEdit* e : window.findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly))
        select_all_on_focus(e);
}

QComboBox* read_only_combo(Window& window, const QStringList& items, ComboLook look, double relx, double rely, int w,
                           int h, const QFont& font)
{
    auto* combo = new QComboBox(&window);
    combo->setEditable(false);
    combo->addItems(items);
    combo->setFont(font);
    const bool designation = look == ComboLook::Designation;
    const int ph = static_cast<int>(h * window.ctx().screen_ratio.ry);
    // A flat drop-down field with a plain arrow; the border turns to the focus colour.
    combo->setStyleSheet(
        QString("QComboBox { background-color: #ffffff; color: %1; border: 2px solid %2;"
                " padding-left: 4px; selection-background-color: #ffffff; selection-color: %1; }"
                " QComboBox::drop-down { border: 0px; width: %3px; }"
                " QComboBox::down-arrow { image: url(:/kit/down_arrow.svg); width: %4px; height: %4px; }"
                " QComboBox QAbstractItemView { background-color: #ffffff; color: #000000;"
                " selection-background-color: %5; selection-color: black; outline: 0px; }")
            .arg(designation ? "black" : "green", designation ? "#ffffff" : "#a0a0a0")
            .arg(std::max(12, ph * 2 / 3))
            .arg(std::max(8, ph / 3))
            .arg(colours::heading_yellow.name()));
    show_focus(combo);
    return window.place(combo, relx, rely, w, h);
}

} // namespace tovel
