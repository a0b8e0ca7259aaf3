#include "core/csv_file.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <vector>

namespace tovel {
namespace {

TEST(CsvRow, QuotesOnlyWhatNeedsIt)
{
    struct Case {
        std::vector<QString> fields;
        QByteArray row;
    };
    const Case cases[] = {
        {{"a", "b c", ""}, "a,b c,\r\n"},
        {{"1,5"}, "\"1,5\"\r\n"},
        {{"say \"hi\""}, "\"say \"\"hi\"\"\"\r\n"},
        {{"Cash: 500\nCard: 848.2"}, "\"Cash: 500\nCard: 848.2\"\r\n"},
        {{"a\rb", "x"}, "\"a\rb\",x\r\n"},
        {{"'single' ; tab\t"}, "'single' ; tab\t\r\n"},
        {{QString::fromUtf8("Ñandú")},
         "\xC3\x91"
         "and\xC3\xBA\r\n"},
    };
    for (const auto& c : cases) {
        QByteArray out;
        append_csv_row(out, c.fields);
        EXPECT_EQ(out, c.row);
    }
}

// A text a spreadsheet would run as a formula gets a single quote in front; numbers stay numbers.
TEST(CsvRow, FormulaTextsAreGuardedNumbersAreNot)
{
    struct Case {
        const char* field;
        QByteArray cell;
    };
    const Case cases[] = {
        {"=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\""},
        {"+1+cmd|' /C calc'!A0", "'+1+cmd|' /C calc'!A0"},
        {"-2+3", "'-2+3"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tTab", "'\tTab"},
        {"\rCR", "\"'\rCR\""},
        {"=a,b", "\"'=a,b\""},
        {"-", "'-"},
        {"-inf", "'-inf"},
        {"-0.0", "-0.0"},
        {"-12.5", "-12.5"},
        {"+5", "+5"},
        {"-1e+05", "-1e+05"},
        {"-.5", "-.5"},
        {"A=B", "A=B"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const QByteArray utf8(c.field);
        const QString utf16 = QString::fromUtf8(utf8);
        // The same for a QString and for the store's own bytes of a text.
        const std::vector<QAnyStringView> views{utf16, QUtf8StringView(utf8.constData(), utf8.size()),
                                                QLatin1StringView(utf8)};
        for (const QAnyStringView& view : views) {
            QByteArray out;
            append_csv_row(out, std::span<const QAnyStringView>(&view, 1));
            EXPECT_EQ(out, c.cell + "\r\n");
        }
    }
}

TEST(CsvRow, ViewsOfEveryKindComeOutAsUtf8)
{
    const QString utf16 = QString::fromUtf8("Rao, \"Ñ\"");
    const QByteArray utf8 = "Jos\xC3\xA9,\n";
    const char latin1[] = "caf\xE9";
    const std::vector<QAnyStringView> fields{utf16, QUtf8StringView(utf8.constData(), utf8.size()),
                                             QLatin1StringView(latin1), QLatin1StringView("12.5")};
    QByteArray out;
    append_csv_row(out, fields);
    EXPECT_EQ(out, "\"Rao, \"\"\xC3\x91\"\"\",\"Jos\xC3\xA9,\n\",caf\xC3\xA9,12.5\r\n");
}

TEST(CsvFile, ReplacesAFileOfTheSameNameOnlyOnCommit)
{
    testing::TempDir dir;
    const QString path = dir.write("r.csv", "old");
    {
        CsvFile file(path);
        file.row(std::vector<QString>{"new"});
        EXPECT_EQ(dir.read("r.csv"), "old");
        file.commit();
    }
    EXPECT_EQ(dir.read("r.csv"), "new\r\n");
    {
        CsvFile dropped(path);
        dropped.row(std::vector<QString>{"never"});
    }
    EXPECT_EQ(dir.read("r.csv"), "new\r\n");
}

} // namespace
} // namespace tovel
