#include "documents/tax_invoice_pdf.h"

#include "core/gstin.h"
#include "core/numbers.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <vector>

namespace tovel {

namespace {

// Points (the writer runs at 72 dots per inch): an A5 page is 419.5 x 595.3.
constexpr double margin = 22.0;
constexpr double cell_pad = 2.0;
constexpr double table_pt = 6.5;
constexpr double text_pt = 7.5;

struct Column {
    const char* heading;
    double width;
    Qt::Alignment align;
};

// Within the state the tax is two columns, CGST and SGST; to another state one, IGST.
const std::vector<Column> intra_state_columns{
    {"#", 14, Qt::AlignRight},       {"HSN", 34, Qt::AlignLeft},    {"Description", 91, Qt::AlignLeft},
    {"Qty", 34, Qt::AlignRight},     {"Rate", 40, Qt::AlignRight},  {"Disc.", 32, Qt::AlignRight},
    {"Taxable", 44, Qt::AlignRight}, {"GST %", 28, Qt::AlignRight}, {"CGST", 29, Qt::AlignRight},
    {"SGST", 29, Qt::AlignRight},
};
const std::vector<Column> inter_state_columns{
    {"#", 14, Qt::AlignRight},       {"HSN", 34, Qt::AlignLeft},    {"Description", 91, Qt::AlignLeft},
    {"Qty", 34, Qt::AlignRight},     {"Rate", 40, Qt::AlignRight},  {"Disc.", 32, Qt::AlignRight},
    {"Taxable", 44, Qt::AlignRight}, {"GST %", 28, Qt::AlignRight}, {"IGST", 58, Qt::AlignRight},
};

QFont font(double points, bool bold = false)
{
    QFont f(QStringLiteral("Noto Sans"));
    f.setStyleHint(QFont::SansSerif);
    // No ligatures: a reader searching the file for "Round off" must find it.
    f.setStyleStrategy(QFont::PreferNoShaping);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QString money(Paise paise)
{
    return paise_text(paise, true);
}

std::vector<QString> cells(const LedgerLine& line, bool inter_state)
{
    std::vector<QString> values{QString::number(line.position),
                                line.hsn,
                                line.description,
                                QString::number(line.quantity) + QStringLiteral(" PCS"),
                                money(line.unit_price),
                                money(line.tax.discount),
                                money(line.tax.taxable),
                                compact_text(static_cast<double>(line.gst_rate) / 100.0)};
    if (inter_state) {
        values.push_back(money(line.tax.igst));
    } else {
        values.push_back(money(line.tax.cgst));
        values.push_back(money(line.tax.sgst));
    }
    return values;
}

class InvoicePages {
public:
    InvoicePages(QPdfWriter& writer, const TaxInvoice& invoice)
        : writer_(writer),
          invoice_(invoice),
          columns_(invoice.inter_state ? inter_state_columns : intra_state_columns),
          width_(writer.width()),
          height_(writer.height())
    {
    }

    void draw()
    {
        const std::vector<std::vector<std::size_t>> pages = paginate();
        QPainter painter(&writer_);
        p_ = &painter;
        for (std::size_t page = 0; page < pages.size(); ++page) {
            if (page > 0)
                writer_.newPage();
            y_ = margin;
            header();
            // A last page that only closes the invoice has no rows to head.
            if (!pages[page].empty())
                table_heading();
            for (const std::size_t row : pages[page])
                table_row(invoice_.lines[row]);
            if (page + 1 == pages.size())
                closing();
            page_number(static_cast<int>(page + 1), static_cast<int>(pages.size()));
        }
        painter.end();
    }

private:
    double right() const { return width_ - margin; }
    double inner_width() const { return width_ - 2 * margin; }

    // The rows on each page: as many as fit under the header, the last page keeping room for
    // the totals and the signature.
    std::vector<std::vector<std::size_t>> paginate()
    {
        const double top = header_height() + row_height(nullptr);
        const double bottom = height_ - margin - 14;
        std::vector<std::vector<std::size_t>> pages(1);
        double y = top;
        for (std::size_t i = 0; i < invoice_.lines.size(); ++i) {
            const double h = row_height(&invoice_.lines[i]);
            if (y + h > bottom && !pages.back().empty()) {
                pages.emplace_back();
                y = top;
            }
            pages.back().push_back(i);
            y += h;
        }
        if (y + closing_height() > bottom)
            pages.emplace_back();
        return pages;
    }

    double line_height(double points) const { return QFontMetricsF(font(points), &writer_).height(); }

    double wrapped_height(const QString& text, const QFont& f, double width) const
    {
        return QFontMetricsF(f, &writer_)
            .boundingRect(QRectF(0, 0, width, 10000), Qt::TextWordWrap | Qt::AlignLeft, text)
            .height();
    }

    double row_height(const LedgerLine* line) const
    {
        const QFont f = font(table_pt, line == nullptr);
        const QString text = line ? line->description : QString::fromLatin1(columns_[2].heading);
        return std::max(wrapped_height(text, f, columns_[2].width - 2 * cell_pad), line_height(table_pt))
               + 2 * cell_pad;
    }

    QStringList supplier_lines() const
    {
        const StoreDetails& s = invoice_.supplier;
        QStringList lines;
        for (const QString& part : {s.store_address1, s.store_address2})
            if (!part.trimmed().isEmpty())
                lines << part.trimmed();
        lines << QStringLiteral("GSTIN: ") + s.store_gstin << QStringLiteral("State: ") + invoice_.supplier_state;
        QString contact;
        if (!s.store_phone.trimmed().isEmpty())
            contact = QStringLiteral("Phone: ") + s.store_phone.trimmed();
        if (!s.store_email.trimmed().isEmpty())
            contact += (contact.isEmpty() ? QString() : QStringLiteral("   ")) + QStringLiteral("Email: ")
                       + s.store_email.trimmed();
        if (!contact.isEmpty())
            lines << contact;
        return lines;
    }

    QStringList recipient_lines() const
    {
        QStringList lines{QStringLiteral("Bill to:")};
        if (invoice_.buyer) {
            const Buyer& b = *invoice_.buyer;
            lines << b.legal_name;
            for (const QString& part : b.address.split(u'\n'))
                if (!part.trimmed().isEmpty())
                    lines << part.trimmed();
            lines << QStringLiteral("GSTIN: ") + b.gstin << QStringLiteral("State: ") + place_of_supply_text(b.state);
        } else {
            lines << (invoice_.customer_name.trimmed().isEmpty() ? QStringLiteral("Cash customer")
                                                                 : invoice_.customer_name.trimmed());
            if (!invoice_.customer_phone.trimmed().isEmpty())
                lines << QStringLiteral("Phone: ") + invoice_.customer_phone.trimmed();
            lines << QStringLiteral("Unregistered");
        }
        return lines;
    }

    QStringList invoice_lines() const
    {
        return {QStringLiteral("Invoice No.: ") + invoice_.bill_no, QStringLiteral("Date: ") + invoice_.date,
                QStringLiteral("Place of Supply: ") + invoice_.place_of_supply, QStringLiteral("Reverse Charge: No")};
    }

    double header_height() const
    {
        const double title = line_height(13) + 4;
        const double name = line_height(11);
        const double supplier = name + line_height(text_pt) * static_cast<double>(supplier_lines().size());
        const double parties = line_height(text_pt)
                               * static_cast<double>(std::max(recipient_lines().size(), invoice_lines().size()));
        return margin + title + std::max(supplier, line_height(text_pt) * 4) + 6 + parties + 8;
    }

    void text(double x, double width, const QString& s, const QFont& f, Qt::Alignment align = Qt::AlignLeft)
    {
        p_->setFont(f);
        p_->drawText(QRectF(x, y_, width, line_height(f.pointSizeF())), align | Qt::AlignVCenter, s);
    }

    void header()
    {
        text(margin, inner_width(), QStringLiteral("TAX INVOICE"), font(13, true), Qt::AlignHCenter);
        text(margin, inner_width(), invoice_.copy_mark, font(text_pt, true), Qt::AlignRight);
        y_ += line_height(13) + 4;

        const double top = y_;
        text(margin, inner_width() * 0.62, invoice_.supplier.store_name, font(11, true));
        y_ += line_height(11);
        for (const QString& line : supplier_lines()) {
            text(margin, inner_width() * 0.62, line, font(text_pt));
            y_ += line_height(text_pt);
        }
        const double supplier_end = y_;
        y_ = top;
        for (const QString& line : invoice_lines()) {
            text(margin + inner_width() * 0.62, inner_width() * 0.38, line, font(text_pt), Qt::AlignRight);
            y_ += line_height(text_pt);
        }
        y_ = std::max(supplier_end, y_) + 3;
        p_->drawLine(QPointF(margin, y_), QPointF(right(), y_));
        y_ += 3;
        for (const QString& line : recipient_lines()) {
            text(margin, inner_width(), line, font(text_pt, line == QStringLiteral("Bill to:")));
            y_ += line_height(text_pt);
        }
        // The same height on every page, whatever the recipient's block took.
        y_ = header_height();
    }

    void cells_row(const std::vector<QString>& values, bool bold, double h)
    {
        const QFont f = font(table_pt, bold);
        p_->setFont(f);
        double x = margin;
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            const QRectF cell(x + cell_pad, y_ + cell_pad, columns_[c].width - 2 * cell_pad, h - 2 * cell_pad);
            p_->drawText(cell, columns_[c].align | Qt::AlignTop | (c == 2 ? Qt::TextWordWrap : 0), values[c]);
            x += columns_[c].width;
        }
        y_ += h;
        p_->drawLine(QPointF(margin, y_), QPointF(right(), y_));
    }

    void table_heading()
    {
        std::vector<QString> headings;
        for (const Column& c : columns_)
            headings.push_back(QString::fromLatin1(c.heading));
        p_->drawLine(QPointF(margin, y_ - 4), QPointF(right(), y_ - 4));
        cells_row(headings, true, row_height(nullptr));
    }

    void table_row(const LedgerLine& line) { cells_row(cells(line, invoice_.inter_state), false, row_height(&line)); }

    std::vector<std::pair<QString, Paise>> totals() const
    {
        std::vector<std::pair<QString, Paise>> rows{{QStringLiteral("Total amount"), invoice_.amount},
                                                    {QStringLiteral("Discount"), invoice_.discount},
                                                    {QStringLiteral("Taxable value"), invoice_.taxable}};
        if (invoice_.inter_state) {
            rows.emplace_back(QStringLiteral("IGST"), invoice_.igst);
        } else {
            rows.emplace_back(QStringLiteral("CGST"), invoice_.cgst);
            rows.emplace_back(QStringLiteral("SGST"), invoice_.sgst);
        }
        if (invoice_.round_off != 0 || invoice_.payable != invoice_.total)
            rows.emplace_back(QStringLiteral("Round off"), invoice_.round_off);
        rows.emplace_back(QStringLiteral("Invoice total"), invoice_.payable);
        return rows;
    }

    QString words() const { return QStringLiteral("Amount in words: ") + invoice_.amount_in_words; }

    double closing_height() const
    {
        return 6 + line_height(text_pt) * static_cast<double>(totals().size()) + 6
               + wrapped_height(words(), font(text_pt, true), inner_width()) + 10 + line_height(text_pt) * 4;
    }

    void closing()
    {
        y_ += 6;
        const double label_x = margin + inner_width() * 0.55;
        const auto rows = totals();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const bool last = i + 1 == rows.size();
            text(label_x, inner_width() * 0.25, rows[i].first, font(text_pt, last));
            text(label_x, inner_width() * 0.45, money(rows[i].second), font(text_pt, last), Qt::AlignRight);
            y_ += line_height(text_pt);
        }
        y_ += 6;
        p_->setFont(font(text_pt, true));
        const double h = wrapped_height(words(), font(text_pt, true), inner_width());
        p_->drawText(QRectF(margin, y_, inner_width(), h), Qt::TextWordWrap | Qt::AlignLeft, words());
        y_ += h + 10;
        text(margin, inner_width(), QStringLiteral("For ") + invoice_.supplier.store_name, font(text_pt, true),
             Qt::AlignRight);
        y_ += line_height(text_pt) * 3;
        text(margin, inner_width(), QStringLiteral("Authorised Signatory"), font(text_pt), Qt::AlignRight);
    }

    void page_number(int page, int pages)
    {
        y_ = height_ - margin - line_height(table_pt);
        text(margin, inner_width(), QStringLiteral("Page %1 of %2").arg(page).arg(pages), font(table_pt),
             Qt::AlignHCenter);
    }

    QPdfWriter& writer_;
    const TaxInvoice& invoice_;
    const std::vector<Column>& columns_;
    double width_, height_;
    QPainter* p_ = nullptr;
    double y_ = 0;
};

} // namespace

QByteArray tax_invoice_pdf(const TaxInvoice& invoice)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        writer.setTitle(QStringLiteral("Tax invoice ") + invoice.bill_no);
        writer.setCreator(invoice.supplier.store_name);
        InvoicePages(writer, invoice).draw();
    }
    return bytes;
}

} // namespace tovel
