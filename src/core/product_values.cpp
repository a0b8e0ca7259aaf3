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

} // namespace tovel
