#pragma once

// The sheet of barcode price stickers: one SVG document, a single column of 75 x 50 mm
// stickers with the store logo, the item's name, size and colour, its prices and a Code 128
// barcode of its product id.

#include "core/settings.h"
#include "custom_generators/generator_error.h"

#include <QString>
#include <QVariant>
#include <vector>

namespace tovel {

// One sticker's data as the inventory browser reads it back from its table: each value a
// whole number or a text (a real is accepted too). The prices must read as numbers.
struct StickerRecord {
    QVariant product_id;
    QVariant product_name;
    QVariant product_size;
    QVariant product_color;
    QVariant product_mrp;
    QVariant product_discounted_price;
};

// Writes the sticker sheet for a list of products.
//
//     StickerGenerator gen(records, "sticker_canvas.svg", settings);
//     gen.generate_stickers();   // throws GeneratorError with a sentence to show
//
// The barcode drawings go to the folder "temp" of the current folder as
// temp/<barcode value>_barcode.svg and the sheet refers to them by that relative path, so the
// sheet belongs in the current folder (or beside a "temp" holding the same drawings). The logo
// is referred to by the absolute path of assets/gqp_logo.png in the settings' resource folder
// (the current folder when that is empty).
class StickerGenerator {
public:
    static constexpr int sticker_width = 75;  // mm
    static constexpr int sticker_height = 50; // mm
    static constexpr int gap_width_mm = 0;    // stickers touch
    static constexpr int dflt_font_size = 14; // labels and the name, size and colour
    static constexpr int mrp_font_size = 18;
    static constexpr int discount_font_size = 22;
    static constexpr const char* temp_fold = "temp";

    // Keeps the records (one sticker each, in order) and the sheet path, reads
    // billing.barcode_max_len from the settings and creates "temp" in the current folder.
    // Throws GeneratorError when the key is missing or not a whole number, or when "temp"
    // cannot be created.
    StickerGenerator(std::vector<StickerRecord> products, QString svg_file_path, const GeneratorSettings& settings);

    // Writes one barcode drawing per record into "temp" (replacing older drawings of the same
    // value), then the sheet, which replaces an earlier file at the sheet path only once it is
    // complete. Throws GeneratorError when a price is not a number, a product id cannot name a
    // drawing file (it holds a path separator), the barcode writer refuses a value, or a file
    // cannot be written; drawings written before the failure stay, an earlier sheet stays as
    // it was.
    void generate_stickers() const;

    int barcode_max_len() const { return barcode_max_len_; }

private:
    std::vector<StickerRecord> products_;
    QString svg_file_path_;
    QString logo_path_;
    int barcode_max_len_;
};

} // namespace tovel
