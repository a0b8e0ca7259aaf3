#include "custom_generators/sticker_generator.h"

#include "generator_settings_fixture.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <sstream>

namespace tovel {
namespace {

// One element of the sheet below the root, with its attributes and text.
struct Element {
    QString name;
    std::map<QString, QString> attrs;
    QString text;

    QString attr(const char* key) const
    {
        const auto it = attrs.find(QString::fromLatin1(key));
        return it == attrs.end() ? QString() : it->second;
    }
};

struct Sheet {
    std::map<QString, QString> root;
    std::vector<Element> elements; // the root's children, in document order
};

Sheet parse_sheet(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("no sheet at " + path.toStdString());
    QXmlStreamReader r(&f);
    Sheet sheet;
    int depth = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            ++depth;
            std::map<QString, QString> attrs;
            for (const auto& a : r.attributes())
                attrs[a.qualifiedName().toString()] = a.value().toString();
            if (depth == 1)
                sheet.root = attrs;
            else if (depth == 2)
                sheet.elements.push_back({r.name().toString(), attrs, {}});
            else if (r.name() == QLatin1String("desc"))
                sheet.elements.back().text = r.readElementText(), --depth;
        } else if (r.isCharacters() && depth == 2 && !r.isWhitespace()) {
            sheet.elements.back().text += r.text();
        } else if (r.isEndElement()) {
            --depth;
        }
    }
    if (r.hasError())
        throw std::runtime_error(r.errorString().toStdString());
    return sheet;
}

class StickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        old_cwd_ = QDir::currentPath();
        QImage logo(60, 50, QImage::Format_RGB32);
        logo.fill(Qt::darkYellow);
        QDir().mkpath(resources.path(QStringLiteral("assets")));
        ASSERT_TRUE(logo.save(resources.path(QStringLiteral("assets/gqp_logo.png"))));
        ASSERT_TRUE(QDir::setCurrent(work.path()));
        settings = testing::default_generator_settings(resources.path());
    }
    void TearDown() override { QDir::setCurrent(old_cwd_); }

    static StickerRecord record(QVariant id, QVariant name = QStringLiteral("Formal Shirt"), QVariant mrp = 1299,
                                QVariant discounted = QStringLiteral("999.5"))
    {
        return {std::move(id),           std::move(name), QStringLiteral("L"),
                QStringLiteral("White"), std::move(mrp),  std::move(discounted)};
    }

    Sheet generate(std::vector<StickerRecord> records)
    {
        StickerGenerator(std::move(records), QStringLiteral("sticker_canvas.svg"), settings).generate_stickers();
        return parse_sheet(work.path(QStringLiteral("sticker_canvas.svg")));
    }

    testing::TempDir work, resources;
    GeneratorSettings settings;

private:
    QString old_cwd_;
};

TEST_F(StickerTest, ThreeStickersInOneColumn)
{
    const Sheet sheet = generate(
        {record(42), record(7), record(QStringLiteral("1234"), QStringLiteral("Jeans"), 1999, QStringLiteral("1499"))});
    EXPECT_EQ(sheet.root.at(QStringLiteral("width")), "75mm");
    EXPECT_EQ(sheet.root.at(QStringLiteral("height")), "150mm");
    EXPECT_EQ(sheet.root.at(QStringLiteral("baseProfile")), "tiny");
    EXPECT_EQ(sheet.root.at(QStringLiteral("version")), "1.2");
    EXPECT_EQ(sheet.root.count(QStringLiteral("viewBox")), 0u);
    ASSERT_EQ(sheet.elements.size(), 39u);

    const QString logo = QDir::cleanPath(resources.path(QStringLiteral("assets/gqp_logo.png")));
    ASSERT_TRUE(QFileInfo(logo).isAbsolute());
    const struct {
        const char* name;
        const char* x;
        const char* y;
        const char* font_size;
        QString content; // the text, or the image's href
        bool bold;
    } third[] = {
        {"image", "3mm", "100mm", "", logo, false},
        {"text", "35mm", "106mm", "14", "Item:", false},
        {"text", "45mm", "106mm", "14", "Jeans", true},
        {"text", "35mm", "110mm", "14", "Size:", false},
        {"text", "45mm", "110mm", "14", "L", true},
        {"text", "35mm", "114mm", "14", "Color:", false},
        {"text", "45mm", "114mm", "14", "White", true},
        {"text", "35mm", "121.5mm", "14", "MRP:", false},
        {"text", "45mm", "121.5mm", "18", "₹ 1999.0", true},
        {"text", "6.5mm", "129mm", "14", "Discount Price:", false},
        {"text", "34mm", "129mm", "22", "₹ 1499.0/- Only", true},
        {"text", "32mm", "133mm", "14", "(Incl of all taxes)", false},
        {"image", "10mm", "135mm", "", "temp/0000000001234_barcode.svg", false},
    };
    for (int i = 0; i < 13; ++i) {
        const Element& e = sheet.elements[26 + i];
        const auto& want = third[i];
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(e.name, want.name);
        EXPECT_EQ(e.attr("x"), want.x);
        EXPECT_EQ(e.attr("y"), want.y);
        EXPECT_EQ(e.attr("font-size"), want.font_size);
        EXPECT_EQ(e.name == "image" ? e.attr("xlink:href") : e.text, want.content);
        EXPECT_EQ(e.attr("font-weight"), want.bold ? "bold" : "");
        if (e.name == "text") {
            EXPECT_EQ(e.attr("fill"), "black");
        }
    }
    const Element& logo_el = sheet.elements[26];
    EXPECT_EQ(logo_el.attr("width"), "30mm");
    EXPECT_EQ(logo_el.attr("height"), "25mm");
    EXPECT_EQ(logo_el.attr("preserveAspectRatio"), "xMidYMid meet");
    EXPECT_EQ(logo_el.text, "Company Logo");
    const Element& barcode_el = sheet.elements[38];
    EXPECT_EQ(barcode_el.attr("width"), "55mm");
    EXPECT_EQ(barcode_el.attr("height"), "15mm");
    EXPECT_EQ(barcode_el.attrs.count(QStringLiteral("preserveAspectRatio")), 0u);
    EXPECT_EQ(barcode_el.text, "Barcode");

    // The first two stickers start at 0 and 50 mm.
    EXPECT_EQ(sheet.elements[0].attr("y"), "0mm");
    EXPECT_EQ(sheet.elements[13].attr("y"), "50mm");
    EXPECT_EQ(sheet.elements[13 + 7].attr("y"), "71.5mm");
    EXPECT_EQ(sheet.elements[12].attr("xlink:href"), "temp/0000000000042_barcode.svg");
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral("temp/0000000000042_barcode.svg")));
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral("temp/0000000000007_barcode.svg")));
}

TEST_F(StickerTest, PriceTexts)
{
    const struct {
        QVariant mrp, discounted;
        const char* mrp_text;
        const char* discounted_text;
    } cases[] = {
        {1299, QStringLiteral("999.5"), "₹ 1299.0", "₹ 999.5/- Only"},
        {QStringLiteral("1299.5"), 999, "₹ 1299.5", "₹ 999.0/- Only"},
        {99.989, QStringLiteral("99.989"), "₹ 99.99", "₹ 99.99/- Only"},
        {QStringLiteral(" 199 "), 2.675, "₹ 199.0", "₹ 2.67/- Only"},
    };
    std::vector<StickerRecord> records;
    for (const auto& c : cases)
        records.push_back(record(1, QStringLiteral("Cap"), c.mrp, c.discounted));
    const Sheet sheet = generate(records);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(sheet.elements[13 * i + 8].text, QString::fromUtf8(cases[i].mrp_text)) << i;
        EXPECT_EQ(sheet.elements[13 * i + 10].text, QString::fromUtf8(cases[i].discounted_text)) << i;
    }
}

TEST_F(StickerTest, TextsAreEscapedAndReadBack)
{
    generate({record(5, QStringLiteral("Shirts & Co <L>"))});
    const QByteArray raw = work.read(QStringLiteral("sticker_canvas.svg"));
    EXPECT_TRUE(raw.contains("Shirts &amp; Co &lt;L&gt;"));
    EXPECT_EQ(parse_sheet(QStringLiteral("sticker_canvas.svg")).elements[2].text, "Shirts & Co <L>");
    EXPECT_TRUE(raw.contains("\xe2\x82\xb9 1299.0")); // the rupee sign as UTF-8
}

TEST_F(StickerTest, BarcodeValueFilledToTheSettingsLength)
{
    settings.data["billing"]["barcode_max_len"] = 8;
    const Sheet sheet = generate({record(42), record(QStringLiteral("123456789"))});
    EXPECT_EQ(sheet.elements[12].attr("xlink:href"), "temp/00000042_barcode.svg");
    EXPECT_EQ(sheet.elements[25].attr("xlink:href"), "temp/123456789_barcode.svg");
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral("temp/123456789_barcode.svg")));
}

QStringList decoded_codes(const QString& png)
{
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), png});
    if (!zbar.waitForFinished(30000))
        return {QStringLiteral("zbarimg did not finish")};
    QStringList codes = QString::fromLatin1(zbar.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    codes.sort();
    return codes;
}

// Renders the sheet and reads every sticker's code back with a real barcode reader: once with
// librsvg, which follows the relative references to the drawings as a browser does, and once
// with Qt's renderer, drawing each barcode file into its box.
TEST_F(StickerTest, BarcodesDecodeToThePaddedIds)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty()) << "zbar-tools is needed";
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("rsvg-convert")).isEmpty()) << "librsvg2-bin is needed";
    const Sheet sheet = generate({record(42), record(7), record(QStringLiteral("8901234567890"))});
    const QStringList expected = {QStringLiteral("CODE-128:0000000000007"), QStringLiteral("CODE-128:0000000000042"),
                                  QStringLiteral("CODE-128:8901234567890")};

    QProcess rsvg;
    rsvg.start(QStringLiteral("rsvg-convert"),
               {QStringLiteral("-d"), QStringLiteral("300"), QStringLiteral("-p"), QStringLiteral("300"),
                QStringLiteral("-b"), QStringLiteral("white"), QStringLiteral("-o"), QStringLiteral("rsvg.png"),
                QStringLiteral("sticker_canvas.svg")});
    ASSERT_TRUE(rsvg.waitForFinished(30000));
    ASSERT_EQ(rsvg.exitCode(), 0) << rsvg.readAllStandardError().toStdString();
    EXPECT_EQ(decoded_codes(work.path(QStringLiteral("rsvg.png"))), expected);

    constexpr double px_per_mm = 12;
    QImage page(static_cast<int>(75 * px_per_mm), static_cast<int>(150 * px_per_mm), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    QSvgRenderer sheet_renderer(QStringLiteral("sticker_canvas.svg"));
    ASSERT_TRUE(sheet_renderer.isValid());
    sheet_renderer.render(&painter);
    for (const Element& e : sheet.elements) {
        if (e.text != "Barcode")
            continue;
        QSvgRenderer barcode(e.attr("xlink:href"));
        ASSERT_TRUE(barcode.isValid()) << e.attr("xlink:href").toStdString();
        const auto mm_of = [&](const char* key) { return e.attr(key).chopped(2).toDouble() * px_per_mm; };
        QRectF box(mm_of("x"), mm_of("y"), mm_of("width"), mm_of("height"));
        // The SVG default, xMidYMid meet: the drawing keeps its proportions, centred in the box.
        QSizeF size = QSizeF(barcode.defaultSize()).scaled(box.size(), Qt::KeepAspectRatio);
        barcode.render(&painter, QRectF(box.center() - QPointF(size.width() / 2, size.height() / 2), size));
    }
    painter.end();
    ASSERT_TRUE(page.save(work.path(QStringLiteral("qt.png"))));
    EXPECT_EQ(decoded_codes(work.path(QStringLiteral("qt.png"))), expected);
}

TEST_F(StickerTest, FailureLeavesTheEarlierSheet)
{
    work.write(QStringLiteral("sticker_canvas.svg"), "earlier sheet");
    StickerGenerator gen({record(42), record(7, QStringLiteral("Cap"), QStringLiteral("abc"))},
                         QStringLiteral("sticker_canvas.svg"), settings);
    try {
        gen.generate_stickers();
        ADD_FAILURE() << "no error";
    } catch (const GeneratorError& e) {
        EXPECT_STREQ(e.what(), "Product 7: the MRP \"abc\" is not a number.");
    }
    EXPECT_EQ(work.read(QStringLiteral("sticker_canvas.svg")), "earlier sheet");
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral("temp/0000000000042_barcode.svg")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("temp/0000000000007_barcode.svg")));
    EXPECT_EQ(QDir().entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("sticker_canvas.svg")});
}

// A sheet that fits the write buffer fails only when the buffer is flushed: the failure must
// still reach the caller, and the earlier sheet must stay.
TEST_F(StickerTest, FailedSheetWriteIsReportedAndLeavesTheEarlierSheet)
{
    std::vector<StickerRecord> records;
    for (int id = 1; id <= 6; ++id)
        records.push_back(record(id));
    StickerGenerator gen(records, QStringLiteral("sticker_canvas.svg"), settings);
    gen.generate_stickers();
    const qint64 sheet_size = QFileInfo(QStringLiteral("sticker_canvas.svg")).size();
    const qint64 drawing_size = QFileInfo(QStringLiteral("temp/0000000000001_barcode.svg")).size();
    ASSERT_GT(sheet_size, 2 * drawing_size);
    ASSERT_LT(sheet_size, 16 * 1024); // inside one write buffer

    work.write(QStringLiteral("sticker_canvas.svg"), "earlier sheet");
    {
        testing::FileSizeLimit limit(static_cast<rlim_t>(2 * drawing_size));
        EXPECT_THROW(gen.generate_stickers(), GeneratorError);
    }
    EXPECT_EQ(work.read(QStringLiteral("sticker_canvas.svg")), "earlier sheet");
}

TEST_F(StickerTest, FailuresCarryADescription)
{
    const struct {
        const char* name;
        StickerRecord rec;
        QString sheet_path;
        const char* message_part;
    } cases[] = {
        {"discounted price empty", record(1, QStringLiteral("Cap"), 10, QString()), QStringLiteral("s.svg"),
         "discounted price"},
        {"price missing", record(1, QStringLiteral("Cap"), QVariant()), QStringLiteral("s.svg"), "MRP"},
        {"MRP stored as nan", record(1, QStringLiteral("Cap"), QStringLiteral("nan")), QStringLiteral("s.svg"), "MRP"},
        {"discounted price infinite", record(1, QStringLiteral("Cap"), 10, std::numeric_limits<double>::infinity()),
         QStringLiteral("s.svg"), "discounted price"},
        {"value too long for Code 128", record(QString(200, QLatin1Char('9'))), QStringLiteral("s.svg"),
         "could not be written"},
        {"value outside Code 128", record(QStringLiteral("€42")), QStringLiteral("s.svg"), "could not be written"},
        {"id with a path separator", record(QStringLiteral("../../x")), QStringLiteral("s.svg"), "cannot name"},
        {"sheet folder missing", record(1), QStringLiteral("no/such/folder/s.svg"), "no/such/folder/s.svg"},
        {"drawing not writable", record(QStringLiteral("blocked")), QStringLiteral("s.svg"), "temp/000000blocked"},
    };
    QDir().mkpath(QStringLiteral("temp/000000blocked_barcode.svg")); // a folder where the drawing goes
    for (const auto& c : cases) {
        StickerGenerator gen({c.rec}, c.sheet_path, settings);
        try {
            gen.generate_stickers();
            ADD_FAILURE() << c.name << ": no error";
        } catch (const GeneratorError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message_part), std::string::npos) << c.name << ": " << e.what();
        }
    }
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("s.svg")));
    EXPECT_FALSE(QFileInfo::exists(work.path(QStringLiteral("../x_barcode.svg"))));
}

TEST_F(StickerTest, ConstructorNeedsTheBarcodeLengthAndTheTempFolder)
{
    GeneratorSettings no_len = settings;
    no_len.data["billing"].erase("barcode_max_len");
    EXPECT_THROW(StickerGenerator({}, QStringLiteral("s.svg"), no_len), GeneratorError);
    no_len.data["billing"]["barcode_max_len"] = "13";
    EXPECT_THROW(StickerGenerator({}, QStringLiteral("s.svg"), no_len), GeneratorError);

    std::ostringstream out;
    const GeneratorSettings defaults = load_generator_settings(work.path(QStringLiteral("no-config")), out);
    EXPECT_EQ(StickerGenerator({}, QStringLiteral("s.svg"), defaults).barcode_max_len(), 13);
    EXPECT_TRUE(QFileInfo(QStringLiteral("temp")).isDir());

    ASSERT_TRUE(QDir(QStringLiteral("temp")).removeRecursively());
    work.write(QStringLiteral("temp"), "a file in the way");
    EXPECT_THROW(StickerGenerator({}, QStringLiteral("s.svg"), settings), GeneratorError);
}

} // namespace
} // namespace tovel
