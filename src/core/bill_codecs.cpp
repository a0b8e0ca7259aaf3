#include "core/bill_codecs.h"

#include "core/numbers.h"

#include <QStringTokenizer>

namespace tovel {

namespace {

[[noreturn]] void not_an_item(QStringView piece, const char* why)
{
    throw BillDetailsError(("the bill item \"" + piece.toString() + "\" " + why).toStdString());
}

} // namespace

QString write_bill_details(const std::vector<BillItem>& items)
{
    QStringList parts;
    for (const BillItem& item : items)
        parts << "ID-" + item.product_id + ": " + int_text(item.quantity);
    return parts.join(QStringLiteral(", "));
}

QStringList bill_detail_pieces(const QString& bill_details)
{
    return bill_details.split(u',');
}

BillItem read_bill_item(QStringView piece)
{
    // Views instead of split lists: the sales report reads every item of every bill.
    const QStringView text = piece;
    const qsizetype colon = text.indexOf(u':');
    const QStringView before_colon = colon < 0 ? text : text.left(colon);
    const qsizetype hyphen = before_colon.indexOf(u'-');
    if (hyphen < 0)
        not_an_item(piece, "has no \"-\" before the product id");
    if (colon < 0)
        not_an_item(piece, "has no \":\" before the quantity");
    QStringView id = before_colon.mid(hyphen + 1);
    id = id.left(id.indexOf(u'-') < 0 ? id.size() : id.indexOf(u'-'));
    QStringView quantity_text = text.mid(colon + 1);
    quantity_text = quantity_text.left(quantity_text.indexOf(u':') < 0 ? quantity_text.size()
                                                                       : quantity_text.indexOf(u':'));
    const std::optional<std::int64_t> quantity = parse_int(quantity_text);
    if (!quantity)
        not_an_item(piece, "has a quantity that is not a whole number");
    return {id.toString(), *quantity};
}

std::vector<BillItem> read_bill_details(const QString& bill_details)
{
    std::vector<BillItem> items;
    for (const QString& piece : bill_detail_pieces(bill_details))
        items.push_back(read_bill_item(piece));
    return items;
}

QString write_single_payment(const QString& mode, double net_total)
{
    return mode + ": " + round_trip_text(round2(net_total));
}

QString write_split_payment(const QString& mode1, const QString& amount1, const QString& mode2, const QString& amount2)
{
    return mode1 + ": " + amount1 + '\n' + mode2 + ": " + amount2;
}

QString payment_modes(const QString& payment_method)
{
    // Read in place: the sales report asks for the modes of every bill.
    QString modes;
    bool first = true;
    for (QStringView line : QStringTokenizer(payment_method, u'\n')) {
        if (!first)
            modes += u'-';
        first = false;
        const qsizetype colon = line.indexOf(u':');
        modes += colon < 0 ? line : line.left(colon);
    }
    return modes;
}

std::vector<PaymentPart> read_payment_parts(const QString& payment_method)
{
    std::vector<PaymentPart> parts;
    for (QStringView line : QStringTokenizer(payment_method, u'\n')) {
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0)
            parts.push_back({line.trimmed().toString(), QString()});
        else
            parts.push_back({line.left(colon).trimmed().toString(), line.mid(colon + 1).trimmed().toString()});
    }
    return parts;
}

} // namespace tovel
