#include "app/kit/widgets.h"

#include <QEvent>
#include <QFocusEvent>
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
    for (const ImageFile& f : screen_image_files)
        if (screen.image == f.file)
            return background(window, QString::fromUtf8(f.name));
    throw std::out_of_range("no screen image for " + std::string(screen.image));
}

QPushButton* image_button(Window& window, const QString& image_name, double relx, double rely,
                          int w, int h, std::function<void()> on_click)
{
    const ScreenRatio r = window.ctx().screen_ratio;
    const QSize size(static_cast<int>(w * r.rx), static_cast<int>(h * r.ry));
    auto* button = new QPushButton(&window);
    button->setIcon(QIcon(resize_image(window.ctx().image(image_name), size)));
    button->setIconSize(size);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet("QPushButton { border: 0px; padding: 0px; background-color: #ffffff; }");
    if (on_click)
        QObject::connect(button, &QPushButton::clicked, button, [on_click] { on_click(); });
    return window.place(button, relx, rely, w, h);
}

QPushButton* text_button(Window& window, const QString& text, double relx, double rely, int w,
                         int h, std::function<void()> on_click, const QColor& colour)
{
    auto* button = new QPushButton(text, &window);
    button->setFont(window.ctx().font(16, true));
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    const QString c = colour.name();
    button->setStyleSheet(QString("QPushButton { border: 0px; color: black; background-color: %1; }"
                                  " QPushButton:pressed { background-color: %1; }")
                              .arg(c));
    if (on_click)
        QObject::connect(button, &QPushButton::clicked, button, [on_click] { on_click(); });
    return window.place(button, relx, rely, w, h);
}

QLineEdit* entry(Window& window, double relx, double rely, int w, int h, const QFont& font,
                 EntryLook look)
{
    auto* e = new QLineEdit(&window);
    e->setFont(font);
    if (look == EntryLook::Flat) {
        e->setFrame(false);
        e->setStyleSheet("QLineEdit { border: 0px; background-color: #ffffff; color: black; }");
    } else {
        e->setStyleSheet("QLineEdit { border: 2px groove #a0a0a0; background-color: #ffffff;"
                         " color: black; }");
    }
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

QComboBox* read_only_combo(Window& window, const QStringList& items, ComboLook look, double relx,
                           double rely, int w, int h, const QFont& font)
{
    auto* combo = new QComboBox(&window);
    combo->setEditable(false);
    combo->addItems(items);
    combo->setFont(font);
    const bool designation = look == ComboLook::Designation;
    combo->setStyleSheet(
        QString("QComboBox { background-color: #ffffff; color: %1; border: 1px solid %2;"
                " selection-background-color: #ffffff; selection-color: %1; }"
                " QComboBox QAbstractItemView { background-color: #ffffff; color: #000000;"
                " selection-background-color: #ffffff; selection-color: %1; }")
            .arg(designation ? "black" : "green", designation ? "#ffffff" : "#a0a0a0"));
    return window.place(combo, relx, rely, w, h);
}

} // namespace tovel
