#include "core/csv_reader.h"

#include <gtest/gtest.h>
#include <vector>

namespace tovel::csv {
namespace {

std::vector<QStringList> read_all(const QString& text)
{
    Reader reader(text);
    std::vector<QStringList> records;
    for (QStringList cells; reader.next(cells);)
        records.push_back(cells);
    return records;
}

struct ReadCase {
    const char* name;
    const char* text;
    std::vector<QStringList> records;
};

const ReadCase read_cases[] = {
    {"nothing", "", {}},
    {"LF", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}},
    {"CR LF", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
    {"lone CR", "a\rb", {{"a"}, {"b"}}},
    {"no line end at the end", "a,b", {{"a", "b"}}},
    {"blank lines are records without cells", "a\n\n\r\nb\n", {{"a"}, {}, {}, {"b"}}},
    {"a lone line end", "\n", {{}}},
    {"empty cells", ",,\n", {{"", "", ""}}},
    {"quoted comma", "\"a,b\",c\n", {{"a,b", "c"}}},
    {"doubled quotes", "\"say \"\"hi\"\"\"\n", {{"say \"hi\""}}},
    {"line breaks inside quotes", "\"one\ntwo\r\nthree\",x\r\ny\n", {{"one\ntwo\r\nthree", "x"}, {"y"}}},
    {"quoted empty cell", "\"\"\n", {{""}}},
    {"a quote inside an unquoted cell is kept", "a\"b,c\n", {{"a\"b", "c"}}},
    {"text after a closing quote is kept", "\"ab\"cd,e\n", {{"abcd", "e"}}},
    {"an unclosed quote runs to the end", "\"ab,\ncd", {{"ab,\ncd"}}},
    {"blanks are kept", " a , b \n", {{" a ", " b "}}},
    {"trailing comma", "a,\n", {{"a", ""}}},
};

TEST(CsvReader, Records)
{
    for (const ReadCase& c : read_cases)
        EXPECT_EQ(read_all(QString::fromUtf8(c.text)), c.records) << c.name;
}

// The line on which each record begins, as an editor numbers the lines of the file.
TEST(CsvReader, LineOfEachRecord)
{
    const struct {
        const char* name;
        const char* text;
        std::vector<qsizetype> lines;
    } cases[] = {
        {"LF", "a\nb\nc", {1, 2, 3}},
        {"CR LF is one line end", "a\r\nb\r\n", {1, 2}},
        {"lone CR", "a\rb", {1, 2}},
        {"blank lines count", "a\n\n\r\nb\n", {1, 2, 3, 4}},
        {"breaks inside quotes count", "\"one\ntwo\r\nthree\",x\r\ny\n\"p\rq\"\nz", {1, 4, 5, 7}},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        Reader reader(text);
        std::vector<qsizetype> lines;
        for (QStringList cells; reader.next(cells);)
            lines.push_back(reader.line());
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}

} // namespace
} // namespace tovel::csv
