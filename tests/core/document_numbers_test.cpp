#include "core/document_numbers.h"

#include <gtest/gtest.h>

namespace tovel {
namespace {

TEST(DocumentNumbers, MadeFromTheSeriesAndTheSerial)
{
    const struct {
        DocumentSeries series;
        std::int64_t serial;
        const char* number;
    } cases[] = {
        {DocumentSeries::Bill, 1, "GQP0000001"},
        {DocumentSeries::Bill, 9999999, "GQP9999999"},
        {DocumentSeries::Bill, 10000000, "GQP10000000"},
        {DocumentSeries::CreditNote, 1, "CN0000001"},
        {DocumentSeries::CreditNote, 12345678, "CN12345678"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(document_number(c.series, c.serial), c.number);
        EXPECT_EQ(document_series(c.number), c.series) << c.number;
    }
}

TEST(DocumentNumbers, AnyOtherTextHasNoSeries)
{
    for (const char* text : {"", "GQP", "CN", "gqp0000042", "cn0000001", "GQP00000a2", "GQP0000042 ", " CN0000001",
                             "CN-0000001", "GQPCN0000001", "CNGQP0000001", "../GQP1", "GQP1/../../x", "GQP1\\..\\x",
                             "/etc/passwd", "GQP１２", "CN0000001.txt"})
        EXPECT_EQ(document_series(QString::fromUtf8(text)), std::nullopt) << text;
}

} // namespace
} // namespace tovel
