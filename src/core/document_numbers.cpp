#include "core/document_numbers.h"

#include <array>

namespace tovel {

namespace {

constexpr std::array all_series = {DocumentSeries::Bill, DocumentSeries::CreditNote};

bool ascii_digits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

QString series_prefix(DocumentSeries series)
{
    switch (series) {
    case DocumentSeries::Bill:
        return QStringLiteral("GQP");
    case DocumentSeries::CreditNote:
        return QStringLiteral("CN");
    }
    return {};
}

QString document_number(DocumentSeries series, std::int64_t serial)
{
    return series_prefix(series) + QString::number(serial).rightJustified(7, QLatin1Char('0'));
}

std::optional<DocumentSeries> document_series(const QString& number)
{
    for (DocumentSeries series : all_series) {
        const QString prefix = series_prefix(series);
        if (number.startsWith(prefix) && ascii_digits(QStringView(number).mid(prefix.size())))
            return series;
    }
    return std::nullopt;
}

} // namespace tovel
