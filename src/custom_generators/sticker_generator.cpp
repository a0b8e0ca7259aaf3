#include "custom_generators/sticker_generator.h"

#include "core/atomic_file.h"
#include "core/numbers.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QXmlStreamWriter>
#include <cstring>
#include <memory>
#include <zint.h>

namespace tovel {
namespace {

// Bars 0.4 mm wide per module and 10 mm tall; zint measures the height in modules.
constexpr double kModuleWidthMm = 0.4;
constexpr double kModuleHeightMm = 10.0;

QString mm(double value)
{
    return compact_text(value) + QStringLiteral("mm");
}

QString barcode_value(const QVariant& product_id, int length)
{
    return value_text(product_id).rightJustified(length, QLatin1Char('0'));
}

QString barcode_path(const QString& value)
{
    return QStringLiteral("%1/%2_barcode.svg").arg(QLatin1String(StickerGenerator::temp_fold), value);
}

QString price_text(const QVariant& price, const QString& id, const char* what)
{
    const auto value = variant_real(price);
    if (!value)
        throw GeneratorError(QStringLiteral("Product %1: the %2 \"%3\" is not a number.")
                                 .arg(id, QLatin1String(what), price.toString())
                                 .toStdString());
    return round2_text(*value);
}

void write_barcode(const QString& value, const QString& path)
{
    // The value names the drawing's file: it must not lead out of "temp".
    if (value.contains(QLatin1Char('/')) || value.contains(QLatin1Char('\\')) || value.contains(QChar(0)))
        throw GeneratorError(
            QStringLiteral("The product id \"%1\" cannot name a barcode file.").arg(value).toStdString());
    const QByteArray file = QFile::encodeName(path);
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol)
        throw GeneratorError("The barcode writer could not start.");
    if (file.size() >= static_cast<qsizetype>(sizeof symbol->outfile))
        throw GeneratorError(QStringLiteral("The barcode file name %1 is too long.").arg(path).toStdString());
    std::memcpy(symbol->outfile, file.constData(), static_cast<std::size_t>(file.size()) + 1);
    symbol->symbology = BARCODE_CODE128;
    symbol->input_mode = UNICODE_MODE;
    symbol->height = static_cast<float>(kModuleHeightMm / kModuleWidthMm);
    symbol->output_options |= BARCODE_QUIET_ZONES; // the 10-module margins Code 128 readers need
    const QByteArray data = value.toUtf8();
    const int rc = ZBarcode_Encode_and_Print(symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()),
                                             static_cast<int>(data.size()), 0);
    if (rc >= ZINT_ERROR)
        throw GeneratorError(QStringLiteral("The barcode for \"%1\" could not be written to %2: %3")
                                 .arg(value, path, QString::fromLatin1(symbol->errtxt))
                                 .toStdString());
}

class SheetWriter {
public:
    explicit SheetWriter(QByteArray* out) : w_(out) { w_.setAutoFormatting(true); }

    void begin(int height_mm)
    {
        w_.writeStartDocument();
        w_.writeStartElement(QStringLiteral("svg"));
        w_.writeAttribute(QStringLiteral("xmlns"), QStringLiteral("http://www.w3.org/2000/svg"));
        w_.writeAttribute(QStringLiteral("xmlns:xlink"), QStringLiteral("http://www.w3.org/1999/xlink"));
        w_.writeAttribute(QStringLiteral("version"), QStringLiteral("1.2"));
        w_.writeAttribute(QStringLiteral("baseProfile"), QStringLiteral("tiny"));
        w_.writeAttribute(QStringLiteral("width"), mm(StickerGenerator::sticker_width));
        w_.writeAttribute(QStringLiteral("height"), mm(height_mm));
    }

    void image(double x, double y, double width, double height, const QString& href, const QString& desc, bool meet)
    {
        w_.writeStartElement(QStringLiteral("image"));
        w_.writeAttribute(QStringLiteral("x"), mm(x));
        w_.writeAttribute(QStringLiteral("y"), mm(y));
        w_.writeAttribute(QStringLiteral("width"), mm(width));
        w_.writeAttribute(QStringLiteral("height"), mm(height));
        if (meet)
            w_.writeAttribute(QStringLiteral("preserveAspectRatio"), QStringLiteral("xMidYMid meet"));
        w_.writeAttribute(QStringLiteral("xlink:href"), href);
        w_.writeTextElement(QStringLiteral("desc"), desc);
        w_.writeEndElement();
    }

    void text(double x, double y, int font_size, const QString& content, bool bold = false)
    {
        w_.writeStartElement(QStringLiteral("text"));
        w_.writeAttribute(QStringLiteral("x"), mm(x));
        w_.writeAttribute(QStringLiteral("y"), mm(y));
        w_.writeAttribute(QStringLiteral("font-size"), QString::number(font_size));
        w_.writeAttribute(QStringLiteral("fill"), QStringLiteral("black"));
        if (bold)
            w_.writeAttribute(QStringLiteral("font-weight"), QStringLiteral("bold"));
        w_.writeCharacters(content);
        w_.writeEndElement();
    }

    void end() { w_.writeEndDocument(); }

private:
    QXmlStreamWriter w_;
};

} // namespace

StickerGenerator::StickerGenerator(std::vector<StickerRecord> products, QString svg_file_path,
                                   const GeneratorSettings& settings)
    : products_(std::move(products)),
      svg_file_path_(std::move(svg_file_path)),
      logo_path_(QDir::cleanPath(QDir(settings.resource_dir).absoluteFilePath(QStringLiteral("assets/gqp_logo.png"))))
{
    const Json& data = settings.data;
    if (!data.contains("billing") || !data["billing"].contains("barcode_max_len")
        || !data["billing"]["barcode_max_len"].is_number_integer())
        throw GeneratorError("The generator settings hold no whole number billing.barcode_max_len.");
    barcode_max_len_ = data["billing"]["barcode_max_len"].get<int>();
    if (!QDir().mkpath(QLatin1String(temp_fold)))
        throw GeneratorError(QStringLiteral("The folder %1 cannot be created in %2.")
                                 .arg(QLatin1String(temp_fold), QDir::currentPath())
                                 .toStdString());
}

void StickerGenerator::generate_stickers() const
{
    const int n = static_cast<int>(products_.size());
    QByteArray sheet;
    SheetWriter w(&sheet);
    w.begin((sticker_height + gap_width_mm) * n - gap_width_mm);

    double y0 = 0;
    for (const StickerRecord& p : products_) {
        const QString value = barcode_value(p.product_id, barcode_max_len_);
        w.image(3, y0, 30, sticker_height - 25, logo_path_, QStringLiteral("Company Logo"), true);
        w.text(35, y0 + 6, dflt_font_size, QStringLiteral("Item:"));
        w.text(45, y0 + 6, dflt_font_size, value_text(p.product_name), true);
        w.text(35, y0 + 10, dflt_font_size, QStringLiteral("Size:"));
        w.text(45, y0 + 10, dflt_font_size, value_text(p.product_size), true);
        w.text(35, y0 + 14, dflt_font_size, QStringLiteral("Color:"));
        w.text(45, y0 + 14, dflt_font_size, value_text(p.product_color), true);
        w.text(35, y0 + 21.5, dflt_font_size, QStringLiteral("MRP:"));

        const QString id = value_text(p.product_id);
        const QString mrp = price_text(p.product_mrp, id, "MRP");
        const QString discounted = price_text(p.product_discounted_price, id, "discounted price");
        w.text(45, y0 + 21.5, mrp_font_size, QStringLiteral("₹ ") + mrp, true);
        w.text(6.5, y0 + 29, dflt_font_size, QStringLiteral("Discount Price:"));
        w.text(34, y0 + 29, discount_font_size, QStringLiteral("₹ ") + discounted + QStringLiteral("/- Only"), true);
        w.text(32, y0 + 33, dflt_font_size, QStringLiteral("(Incl of all taxes)"));

        const QString drawing = barcode_path(value);
        write_barcode(value, drawing);
        w.image(10, y0 + sticker_height - 15, sticker_width - 20, 15, drawing, QStringLiteral("Barcode"), false);
        y0 += sticker_height + gap_width_mm;
    }
    w.end();

    QString error;
    if (!write_file_atomically(svg_file_path_, sheet, &error))
        throw GeneratorError(
            QStringLiteral("The sticker sheet %1 cannot be written: %2").arg(svg_file_path_, error).toStdString());
}

} // namespace tovel
