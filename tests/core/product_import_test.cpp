#include "core/product_import.h"

#include "core/clock.h"
#include "core/database.h"
#include "core/numbers.h"
#include "core/schema.h"
#include "product_text.h"
#include "support/python_csv.h"
#include "support/temp_dir.h"
#include "support/test_stores.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace tovel {
namespace {

using tovel::testing::values_text;

using tovel::testing::TempDir;

const QByteArray header =
    "product_name,product_hsn,product_brand,product_size,product_color,product_stock,product_mrp,"
    "product_discounted_price,product_gst,gender,product_cost,supplier_phone,supplier_name,supplier_mail";

// The stored values of a product as display texts, 15 columns.
QStringList stored(Database& db, std::int64_t id)
{
    Statement st = db.prepare("SELECT * FROM inventory WHERE product_id = ?");
    st.bind(1, id);
    QStringList cells;
    if (st.step())
        for (int c = 0; c < st.column_count(); ++c)
            cells << value_text(st.value(c));
    return cells;
}

std::int64_t product_count(Database& db)
{
    Statement st = db.prepare("SELECT COUNT(*) FROM inventory");
    st.step();
    return st.integer(0);
}

struct RecordCase {
    const char* name;
    QStringList cells;
    const char* values;      // the 15 columns joined by |, the id empty; nullptr: the record fails
    const char* faults = ""; // why it fails, as the reasons file says it
};

const RecordCase record_cases[] = {
    {"every cell given",
     {"Blue Shirt", "620520", "Raymond", "L", "navy blue", "12", "1299", "999.5", "12", "men", "700", "9876543210",
      "ravi traders", " ravi@example.com "},
     "|BlueShirt|620520|Raymond|L|NavyBlue|12|1299.0|999.5|12.0|Men|700.0|9876543210|RaviTraders|ravi@example.com"},
    {"optional cells empty",
     {"Shirt", "", "Brand", "M", "Red", "", "400", "", "5", "", "", "", "", ""},
     "|Shirt|610510|Brand|M|Red|1|400.0|400.0|5.0|Unisex||||"},
    {"fewer than 14 cells read the rest as empty",
     {"Shirt", "", "Brand", "M", "Red", "", "400", "", "5"},
     "|Shirt|610510|Brand|M|Red|1|400.0|400.0|5.0|Unisex||||"},
    {"t-shirt and XL",
     {"t-shirt", "", "b", "XL", "red", "", "1", "", "0"},
     "|TShirt|610510|B|Xl|Red|1|1.0|1.0|0.0|Unisex||||"},
    {"unreadable HSN, price and phone take their defaults",
     {"s", "abc", "b", "m", "c", "2", "10", "cheap", "5", "", "", "98a", "", ""},
     "|S|610510|B|M|C|2|10.0|10.0|5.0|Unisex||||"},
    {"whole numbers lose zeros on their left, keep a sign, allow blanks",
     {"s", " 0061 ", "b", "m", "c", "-3", "10", "", "5", "", "", "0098", "", ""},
     "|S|61|B|M|C|-3|10.0|10.0|5.0|Unisex||98||"},
    {"a phone beyond 64 bits is kept as its decimal text",
     {"s", "", "b", "m", "c", "", "10", "", "5", "", "", " 0012345678901234567890 ", "", ""},
     "|S|610510|B|M|C|1|10.0|10.0|5.0|Unisex||12345678901234567890||"},
    {"an HSN beyond 64 bits fails the record",
     {"s", "12345678901234567890", "b", "m", "c", "", "10", "", "5"},
     nullptr,
     "HSN has more digits than the store can hold"},
    {"discount above MRP and GST above 100 are not refused here",
     {"s", "", "b", "m", "c", "", "10", "20", "150", "", "", "", "", ""},
     "|S|610510|B|M|C|1|10.0|20.0|150.0|Unisex||||"},
    {"MRP abc", {"s", "", "b", "m", "c", "", "abc", "", "5"}, nullptr, "MRP is not a number"},
    {"MRP empty", {"s", "", "b", "m", "c", "", "", "", "5"}, nullptr, "MRP is empty"},
    {"MRP inf", {"s", "", "b", "m", "c", "", "inf", "", "5"}, nullptr, "MRP is not a number"},
    {"GST empty", {"s", "", "b", "m", "c", "", "10", "", ""}, nullptr, "GST is empty"},
    {"GST not a number", {"s", "", "b", "m", "c", "", "10", "", "5%"}, nullptr, "GST is not a number"},
    {"name of dots", {"...", "", "b", "m", "c", "", "10", "", "5"}, nullptr, "name is empty"},
    {"brand of blanks", {"s", "", "  ", "m", "c", "", "10", "", "5"}, nullptr, "brand is empty"},
    {"size missing", {"s", "", "b", "", "c", "", "10", "", "5"}, nullptr, "size is empty"},
    {"colour missing (short record)", {"s", "", "b", "m"}, nullptr, "color is empty; MRP is empty; GST is empty"},
    {"stock not a whole number",
     {"s", "", "b", "m", "c", "2.5", "10", "", "5"},
     nullptr,
     "stock is not a whole number"},
    {"stock a word", {"s", "", "b", "m", "c", "two", "10", "", "5"}, nullptr, "stock is not a whole number"},
    {"cost not a number", {"s", "", "b", "m", "c", "", "10", "", "5", "", "n/a"}, nullptr, "cost is not a number"},
    {"every fault named, in the order of the cells",
     {" ", "", "", "m", "c", "x", "abc", "", "", "", "n/a"},
     nullptr,
     "name is empty; brand is empty; stock is not a whole number; MRP is not a number; GST is empty; cost is not a "
     "number"},
};

TEST(ProductImport, RecordToProduct)
{
    for (const RecordCase& c : record_cases) {
        QStringList faults;
        const std::optional<ProductRow> p = product_from_record(c.cells, &faults);
        EXPECT_EQ(faults.join("; ").toStdString(), c.faults) << c.name;
        if (!c.values) {
            EXPECT_FALSE(p) << c.name;
            continue;
        }
        ASSERT_TRUE(p) << c.name;
        EXPECT_EQ(values_text(*p), QString::fromUtf8(c.values)) << c.name;
    }
}

TEST(ProductImport, NumbersAreStoredAsNumbers)
{
    const auto p = product_from_record({"s", "7", "b", "m", "c", "3", "10", "", "5", "", "", "98", "", ""});
    ASSERT_TRUE(p);
    EXPECT_EQ((*p)[inv::product_hsn].typeId(), QMetaType::LongLong);
    EXPECT_EQ((*p)[inv::product_stock].typeId(), QMetaType::LongLong);
    EXPECT_EQ((*p)[inv::product_mrp].typeId(), QMetaType::Double);
    EXPECT_EQ((*p)[inv::product_discounted_price].typeId(), QMetaType::Double);
    EXPECT_EQ((*p)[inv::supplier_phone].typeId(), QMetaType::QString);
}

// An import into a store of its own, on both stores.
class ImportTest : public testing::SchemaStores {
protected:
    ImportTest() : clock(QDateTime(QDate(2025, 1, 5), QTime(14, 30, 5))) {}

    // The store refuses any product of this name, and then takes them again.
    void refuse_name(const char* name)
    {
        db().exec(!on_server()
                      ? QString("CREATE TRIGGER refusal BEFORE INSERT ON inventory WHEN NEW.product_name = '%1'"
                                " BEGIN SELECT RAISE(ABORT, 'refused'); END")
                            .arg(name)
                            .toStdString()
                      : QString("ALTER TABLE inventory ADD CONSTRAINT refusal CHECK (product_name <> '%1')")
                            .arg(name)
                            .toStdString());
    }
    void accept_every_name()
    {
        db().exec(!on_server() ? "DROP TRIGGER refusal" : "ALTER TABLE inventory DROP CONSTRAINT refusal");
    }

    // Each call writes a file of its own.
    QString file(const QByteArray& bytes, QString name = {})
    {
        if (name.isEmpty())
            name = QStringLiteral("products%1.csv").arg(++files);
        return dir.write(name, bytes);
    }

    // A file of the header and `count` good products.
    QString products(int count, const QByteArray& tail = {})
    {
        QByteArray text = header + "\n";
        for (int i = 0; i < count; ++i)
            text += "Shirt " + QByteArray::number(i) + ",,Brand,L,Red,,499,,5,,,,,\n";
        return file(text + tail);
    }

    QString failed_name() const { return dir.path("failed_05-01-2025_14-30-05.csv"); }

    // The ImportError text, or "" when the import ran.
    std::string refusal(const QString& path)
    {
        try {
            import_products(db(), path, clock);
            return "";
        } catch (const ImportError& e) {
            return e.what();
        }
    }

    TempDir dir;
    FixedClock clock;
    int files = 0;
};

TEST_P(ImportTest, RecordCountLimits)
{
    const std::string too_many = "Please add upto 2000 products at a time.";
    struct Case {
        const char* name;
        QString path;
        std::string refusal;
        int added;
    };
    const Case cases[] = {
        {"header and 1999 products", products(1999), "", 1999},
        {"header and 2000 products", products(2000), too_many, 0},
        {"blank lines count as records", products(1998, "\n"), "", 1998},
        {"blank lines count toward the limit", products(1998, "\n\n"), too_many, 0},
        {"an empty file", file("", "empty.csv"), too_many, 0},
        {"a file of only a byte-order mark", file("\xEF\xBB\xBF", "bom.csv"), too_many, 0},
        {"header only", products(0), "", 0},
    };
    for (const Case& c : cases) {
        db().exec("DELETE FROM inventory");
        EXPECT_EQ(refusal(c.path), c.refusal) << c.name;
        EXPECT_EQ(product_count(db()), c.added) << c.name;
    }
}

TEST_P(ImportTest, HeaderCheck)
{
    const std::string message =
        "Colmuns names not matching with database.\n\nPlease follow this order & format:\n"
        "product_name, product_hsn, product_brand, product_size, product_color, product_stock, product_mrp, "
        "product_discounted_price, product_gst, gender, product_cost, supplier_phone, supplier_name, supplier_mail";
    QByteArray blanks = header;
    blanks.replace("product_mrp,", "  product_mrp\t ,");
    QByteArray other_case = header;
    other_case.replace("product_name", "Product_Name");
    QByteArray short_header = header.left(header.lastIndexOf(','));
    QByteArray swapped = header;
    swapped.replace("product_size,product_color", "product_color,product_size");
    const QByteArray row = "\nShirt,,B,L,Red,,499,,5,,,,,,my note\n";
    struct Case {
        const char* name;
        QByteArray head;
        std::string refusal;
    };
    const Case cases[] = {
        {"exact", header, ""},
        {"blanks around a name", blanks, ""},
        {"a 15th cell", header + ",notes", ""},
        {"another case", other_case, message},
        {"13 cells", short_header, message},
        {"two names swapped", swapped, message},
        {"byte-order mark before the header", "\xEF\xBB\xBF" + header, ""},
    };
    for (const Case& c : cases) {
        db().exec("DELETE FROM inventory");
        EXPECT_EQ(refusal(file(c.head + row)), c.refusal) << c.name;
        EXPECT_EQ(product_count(db()), c.refusal.empty() ? 1 : 0) << c.name;
    }
}

TEST_P(ImportTest, TheFifteenthCellIsIgnored)
{
    import_products(db(), file(header + ",notes\nShirt,,B,L,Red,,499,,5,,,,,a@b.in,my note\n"), clock);
    EXPECT_EQ(stored(db(), 1).last(), "a@b.in");
}

TEST_P(ImportTest, NotUtf8IsRefusedAndNothingStored)
{
    const std::string why = refusal(file(header + "\nCh\xE9mise,,B,L,Red,,499,,5\n", "latin1.csv"));
    EXPECT_NE(why.find("is not UTF-8 text"), std::string::npos) << why;
    EXPECT_EQ(product_count(db()), 0);
}

TEST_P(ImportTest, IdsCountUpAndAFailedRecordUsesNone)
{
    db().exec("INSERT INTO inventory(product_id, product_name) VALUES (10, 'Old')");
    const ImportResult r = import_products(
        db(),
        file(header
             + "\r\nt-shirt,,b,XL,red,,400,,5\r\nBad,,b,L,red,,abc,,5\r\n,,,,,,,,,,,,,\r\n\r\n"
               "\"Shirt, \"\"slim\"\"\",,b,L,red,,300,,5\r\n"),
        clock);
    EXPECT_EQ(r.added, 2);
    EXPECT_EQ(r.failed, 1);
    EXPECT_EQ(stored(db(), 11).mid(1, 5), QStringList({"TShirt", "610510", "B", "Xl", "Red"}));
    EXPECT_EQ(stored(db(), 12).at(1), "ShirtSlim");
    EXPECT_TRUE(stored(db(), 13).isEmpty());
}

TEST_P(ImportTest, FailedRowsFile)
{
    const ImportResult r = import_products(
        db(),
        file(header
             + ",notes\nBad,,b,L,red,,abc,,5,,,,,,ignored\nGood,,b,L,red,,1,,5\n\"a, b\",,\"say \"\"x\"\"\",L,red\n"),
        clock);
    EXPECT_EQ(r.failed_rows_path, failed_name());
    EXPECT_EQ(r.added, 1);
    EXPECT_EQ(r.failed, 2);
    EXPECT_EQ(dir.read("failed_05-01-2025_14-30-05.csv"), "\xEF\xBB\xBF"
                                                          "Bad,,b,L,red,,abc,,5,,,,,\r\n"
                                                          "\"a, b\",,\"say \"\"x\"\"\",L,red\r\n");
}

// The reasons file as a spreadsheet or Python reads it: the header, then each failed record
// with its line in the imported file and why it failed; mended, it imports as it is.
TEST_P(ImportTest, ReasonsFileNamesTheLineAndTheFault)
{
    refuse_name("Refused");
    const QString imported = file(header
                                  + ",notes\r\n"
                                    "Good,,b,L,red,,1,,5\r\n"
                                    "\r\n"                                          // line 3: skipped
                                    "\"Two\nlines\",,b,L,red,,abc,,5,,,,,,note\r\n" // line 4, runs to 5
                                    ",,b,L\r\n"                                     // line 6: short
                                    "refused,,b,L,r,,1,,5\r\n");                    // line 7
    const ImportResult r = import_products(db(), imported, clock);
    EXPECT_EQ(r.failed, 3);
    EXPECT_EQ(r.reasons_path, dir.path("failed_05-01-2025_14-30-05_reasons.csv"));
    EXPECT_TRUE(dir.read("failed_05-01-2025_14-30-05_reasons.csv").startsWith("\xEF\xBB\xBF"));

    std::vector<std::vector<std::string>> rows = testing::python_csv_rows(r.reasons_path);
    ASSERT_EQ(rows.size(), 4u);
    rows[0][0].erase(0, 3); // the byte-order mark
    using Row = std::vector<std::string>;
    EXPECT_EQ(rows[0], (Row{"product_name", "product_hsn", "product_brand", "product_size", "product_color",
                            "product_stock", "product_mrp", "product_discounted_price", "product_gst", "gender",
                            "product_cost", "supplier_phone", "supplier_name", "supplier_mail", "line", "reason"}));
    EXPECT_EQ(rows[1], (Row{"Two\nlines", "", "b", "L", "red", "", "abc", "", "5", "", "", "", "", "", "4",
                            "MRP is not a number"}));
    EXPECT_EQ(rows[2], (Row{"", "", "b", "L", "", "", "", "", "", "", "", "", "", "", "6",
                            "name is empty; color is empty; MRP is empty; GST is empty"}));
    EXPECT_EQ(rows[3][14], "7");
    EXPECT_EQ(rows[3][15].rfind("the store refused it: ", 0), 0u) << rows[3][15];

    // The failed-rows file beside it keeps its own form.
    EXPECT_EQ(dir.read("failed_05-01-2025_14-30-05.csv"), "\xEF\xBB\xBF"
                                                          "\"Two\nlines\",,b,L,red,,abc,,5,,,,,\r\n"
                                                          ",,b,L\r\n"
                                                          "refused,,b,L,r,,1,,5\r\n");

    // Mended in place, the reasons file is an import file of its own.
    accept_every_name();
    QByteArray mended = dir.read("failed_05-01-2025_14-30-05_reasons.csv");
    mended.replace(",abc,", ",499,").replace("\r\n,,b,L,,,,,,,,,,,6,", "\r\nCap,,b,L,red,,99,,5,,,,,,6,");
    clock.set(QDateTime(QDate(2025, 1, 5), QTime(15, 0, 0)));
    const ImportResult again = import_products(db(), file(mended), clock);
    EXPECT_EQ(again.added, 3);
    EXPECT_EQ(again.failed, 0);
}

TEST_P(ImportTest, NoFailedRowsFileWithoutFailures)
{
    const ImportResult r = import_products(db(), products(3), clock);
    EXPECT_EQ(r.failed_rows_path, failed_name());
    EXPECT_FALSE(QFile::exists(failed_name()));
    EXPECT_FALSE(QFile::exists(r.reasons_path));
    EXPECT_EQ(import_summary(r),
              "Successfully added items:\t3\nFailed to add items:\t0\nFailed data (if any) is saved at: "
                  + failed_name()
                  + "\nWhy each row failed, line by line: " + dir.path("failed_05-01-2025_14-30-05_reasons.csv"));
}

TEST_P(ImportTest, ARecordTheStoreRefusesFailsAlone)
{
    refuse_name("Bad");
    const ImportResult r = import_products(db(), file(header + "\nA,,b,L,r,,1,,5\nbad,,b,L,r,,1,,5\nC,,b,L,r,,1,,5\n"),
                                           clock);
    EXPECT_EQ(r.added, 2);
    EXPECT_EQ(r.failed, 1);
    EXPECT_EQ(stored(db(), 2).at(1), "C");
    EXPECT_EQ(dir.read("failed_05-01-2025_14-30-05.csv"), "\xEF\xBB\xBF"
                                                          "bad,,b,L,r,,1,,5\r\n");
}

TEST_P(ImportTest, FailedRowsThatCannotBeWrittenStoreNothing)
{
    QDir().mkpath(failed_name()); // a folder where the file should go
    const std::string why = refusal(file(header + "\nGood,,b,L,r,,1,,5\nBad,,b,L,r,,x,,5\n"));
    EXPECT_NE(why.find("Cannot write the failed rows"), std::string::npos) << why;
    EXPECT_EQ(product_count(db()), 0);
}

TEST_P(ImportTest, ImportKilledMidwayLeavesTheStoreAsItWas)
{
    if (on_server())
        GTEST_SKIP() << "the kill comes from SQLite's update hook";
    db().exec("INSERT INTO inventory(product_id, product_name) VALUES (1, 'Kept')");
    const QString path = products(1500);
    const QString store = store_->address().path;
    EXPECT_EXIT(
        {
            Database child(store);
            // Killed by the operating system in the middle of the inserts: no rollback runs.
            sqlite3_update_hook(
                child.handle(),
                [](void*, int, const char*, const char*, sqlite3_int64 rowid) {
                    if (rowid == 700)
                        std::raise(SIGKILL);
                },
                nullptr);
            import_products(child, path, clock);
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    Database after(store);
    EXPECT_EQ(product_count(after), 1);
    EXPECT_EQ(stored(after, 1).at(1), "Kept");
}

INSTANTIATE_TEST_SUITE_P(, ImportTest, ::testing::ValuesIn(testing::both_stores), testing::store_kind_name);

} // namespace
} // namespace tovel
