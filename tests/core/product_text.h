#pragma once

#include "core/numbers.h"
#include "core/product_values.h"

#include <QStringList>

namespace tovel::testing {

// A product's 15 values as display texts joined by "|", for compact expectations.
inline QString values_text(const ProductRow& p)
{
    QStringList cells;
    for (const QVariant& v : p)
        cells << value_text(v);
    return cells.join(u'|');
}

} // namespace tovel::testing
