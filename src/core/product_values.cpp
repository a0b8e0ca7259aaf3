#include "core/product_values.h"

#include "core/numbers.h"

#include <cmath>

namespace tovel {

std::optional<double> read_amount(const QString& text)
{
    const std::optional<double> value = parse_real(text);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

QVariant read_back_cell(const QString& text)
{
    bool digits = !text.isEmpty();
    for (qsizetype i = 0; i < text.size() && digits; ++i)
        digits = text[i].isDigit() || (i == 0 && text.size() > 1 && (text[i] == u'+' || text[i] == u'-'));
    if (digits) {
        bool ok = false;
        const qlonglong value = text.toLongLong(&ok);
        if (ok)
            return value;
    }
    return text;
}

} // namespace tovel
