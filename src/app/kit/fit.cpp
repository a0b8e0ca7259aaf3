#include "app/kit/fit.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>

namespace tovel {

namespace {

// The smallest size a text is shrunk to: below it nothing is readable anyway.
constexpr int smallest_point_size = 6;

QString name_of(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromUtf8(w->metaObject()->className()) : w->objectName();
}

QSize line_size(const QFontMetrics& fm, const QString& text)
{
    if (!text.contains(QChar('\n')))
        return {fm.horizontalAdvance(text), fm.height()};
    return fm.boundingRect(QRect(0, 0, 100000, 100000), 0, text).size();
}

std::vector<TextBox> label_boxes(const QLabel* l)
{
    if (l->text().isEmpty() || !l->pixmap().isNull())
        return {};
    const int m = l->margin();
    const QSize room = l->contentsRect().size() - QSize(2 * m, 2 * m);
    const QFontMetrics fm = l->fontMetrics();
    QSize text = line_size(fm, l->text());
    if (l->wordWrap())
        text = fm.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, l->text()).size();
    return {{l, name_of(l) + " \"" + l->text() + "\"", text, room}};
}

std::vector<TextBox> button_boxes(const QPushButton* b)
{
    if (b->text().isEmpty())
        return {};
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.features = b->isFlat() ? QStyleOptionButton::Flat : QStyleOptionButton::None;
    const QRect room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
    return {{b, name_of(b) + " \"" + b->text() + "\"", line_size(b->fontMetrics(), b->text()), room.size()}};
}

std::vector<TextBox> check_boxes(const QCheckBox* c)
{
    QStyleOptionButton opt;
    opt.initFrom(c);
    opt.text = c->text();
    const QRect room = c->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, c);
    return {{c, name_of(c) + " \"" + c->text() + "\"", line_size(c->fontMetrics(), c->text()), room.size()}};
}

std::vector<TextBox> entry_boxes(const QLineEdit* e)
{
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.rect = e->rect();
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    // The entry's own inner margins: 2 pixels each side, 1 above and below.
    const QRect room = e->style()
                           ->subElementRect(QStyle::SE_LineEditContents, &opt, e)
                           .marginsRemoved(e->textMargins())
                           .adjusted(2, 1, -2, -1);
    const QFontMetrics fm = e->fontMetrics();
    // A field the user can scroll may hold more than it shows; a locked one cannot be scrolled.
    const bool scrollable = e->isEnabled() && !e->isReadOnly();
    const QString text = e->displayText();
    const QSize size(scrollable ? 0 : fm.horizontalAdvance(text), fm.height());
    return {{e, name_of(e) + " \"" + text + "\"", size, room.size()}};
}

std::vector<TextBox> combo_boxes(const QComboBox* c)
{
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.editable = c->isEditable();
    opt.frame = c->hasFrame();
    const QRect room = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
    std::vector<TextBox> out;
    for (int i = 0; i < c->count(); ++i)
        out.push_back(
            {c, name_of(c) + " \"" + c->itemText(i) + "\"", line_size(c->fontMetrics(), c->itemText(i)), room.size()});
    return out;
}

} // namespace

std::vector<TextBox> heading_boxes(const QHeaderView* header)
{
    std::vector<TextBox> out;
    const QAbstractItemModel* model = header->model();
    // A hidden header shows no text: the row numbers of a browser, one per row of millions.
    if (!model || header->isHidden())
        return out;
    const int height = std::max(header->height(), header->sizeHint().height());
    const QFontMetrics fm(header->font());
    for (int i = 0; i < header->count(); ++i) {
        if (header->isSectionHidden(i) || header->sectionSize(i) == 0)
            continue;
        QStyleOptionHeader opt;
        opt.initFrom(header);
        opt.rect = QRect(0, 0, header->sectionSize(i), height);
        opt.section = i;
        opt.orientation = header->orientation();
        opt.text = model->headerData(i, header->orientation(), Qt::DisplayRole).toString();
        opt.textAlignment = header->defaultAlignment();
        const QRect room = header->style()->subElementRect(QStyle::SE_HeaderLabel, &opt, header);
        out.push_back({header, "heading \"" + opt.text + "\"", line_size(fm, opt.text), room.size()});
    }
    return out;
}

std::vector<TextBox> text_boxes(const QWidget* widget)
{
    if (const auto* l = qobject_cast<const QLabel*>(widget))
        return label_boxes(l);
    if (const auto* b = qobject_cast<const QPushButton*>(widget))
        return button_boxes(b);
    if (const auto* c = qobject_cast<const QCheckBox*>(widget))
        return check_boxes(c);
    if (const auto* e = qobject_cast<const QLineEdit*>(widget))
        return entry_boxes(e);
    if (const auto* c = qobject_cast<const QComboBox*>(widget))
        return combo_boxes(c);
    if (const auto* h = qobject_cast<const QHeaderView*>(widget))
        return heading_boxes(h);
    return {};
}

void fit_font(QWidget* widget, const QStringList& also)
{
    for (;;) {
        std::vector<TextBox> boxes = text_boxes(widget);
        if (!boxes.empty())
            for (const QString& t : also)
                boxes.push_back({widget, t, line_size(QFontMetrics(widget->font()), t), boxes.front().room});
        const bool all_fit = std::all_of(boxes.begin(), boxes.end(), [](const TextBox& b) { return b.fits(); });
        QFont font = widget->font();
        if (all_fit || font.pointSize() <= smallest_point_size)
            return;
        // Kept so that one can tell a fitted text from one at the scaling rule's size.
        if (!widget->property(shrunk_from).isValid())
            widget->setProperty(shrunk_from, font.pointSize());
        font.setPointSize(font.pointSize() - 1);
        widget->setFont(font);
    }
}

void fit_texts(QWidget* root)
{
    fit_font(root);
    for (QWidget* w : root->findChildren<QWidget*>())
        fit_font(w);
}

} // namespace tovel
