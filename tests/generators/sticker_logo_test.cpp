#include "custom_generators/generator_error.h"
#include "custom_generators/sticker_logo.h"
#include "support/same_picture.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

namespace tovel {
namespace {

// Rows of the logo inside its frame: the big first word and the line of the rest.
constexpr int first_word_top = 128, first_word_bottom = 238, rest_top = 228, rest_bottom = 276;
constexpr int inside_left = 20, inside_right = 340;

// The columns and rows of ink (not transparent) in a band of rows, inside the frame.
struct Ink {
    int left = 1000, right = -1, rows = 0;
};
Ink ink(const QImage& img, int top, int bottom)
{
    Ink found;
    for (int y = top; y < bottom; ++y) {
        bool row = false;
        for (int x = inside_left; x < inside_right; ++x) {
            if (qAlpha(img.pixel(x, y)) > 128) {
                found.left = std::min(found.left, x);
                found.right = std::max(found.right, x);
                row = true;
            }
        }
        found.rows += row;
    }
    return found;
}

TEST(StickerLogo, DrawnFromTheStoreName)
{
    const struct {
        const char* name;
        bool first_word, rest;
    } cases[] = {
        {"GQP Clothing Store", true, true},
        {"Sharma Textiles", true, true},
        {"Kapda", true, false},
        {"", false, false},
        {"Shree Ganesh Saree Kendra and Readymade Garments Emporium", true, true},
        {"Vastrabhandarmahalaxmiemporium", true, false},
    };
    for (const auto& c : cases) {
        const QImage logo = sticker_logo(QString::fromUtf8(c.name));
        EXPECT_EQ(logo.size(), QSize(360, 300)) << c.name;
        const Ink first = ink(logo, first_word_top, rest_top);
        const Ink rest = ink(logo, first_word_bottom, rest_bottom);
        EXPECT_EQ(first.rows > 0, c.first_word) << c.name;
        EXPECT_EQ(rest.rows > 0, c.rest) << c.name;
        // However long the name, it stays clear of the frame.
        if (first.rows > 0)
            EXPECT_TRUE(first.left >= 24 && first.right < 336) << c.name << " " << first.left << "-" << first.right;
        if (rest.rows > 0)
            EXPECT_TRUE(rest.left >= 24 && rest.right < 336) << c.name << " " << rest.left << "-" << rest.right;
    }
    // Another name, another logo; case and blanks do not matter.
    EXPECT_FALSE(testing::same_picture(sticker_logo("Sharma Textiles"), sticker_logo("GQP Clothing Store")));
    EXPECT_FALSE(testing::same_picture(sticker_logo("Sharma Textiles"), sticker_logo("Sharma Textile")));
    EXPECT_TRUE(testing::same_picture(sticker_logo("  sharma   textiles "), sticker_logo("SHARMA TEXTILES")));
}

TEST(StickerLogo, WrittenUnlessTheShopsOwnPictureIsThere)
{
    testing::TempDir dir;
    const QString path = dir.path("assets/gqp_logo.png");
    QDir().mkpath(dir.path("assets"));

    // Missing: drawn. Drawn before: drawn again from the new name.
    EXPECT_TRUE(write_sticker_logo(path, "Sharma Textiles"));
    EXPECT_TRUE(is_drawn_sticker_logo(path));
    EXPECT_TRUE(testing::same_picture(QImage(path), sticker_logo("Sharma Textiles")));
    EXPECT_TRUE(write_sticker_logo(path, "Verma Sarees"));
    EXPECT_TRUE(testing::same_picture(QImage(path), sticker_logo("Verma Sarees")));

    // The shop's own picture, or any other file, stays as it is.
    QImage own(120, 100, QImage::Format_RGB32);
    own.fill(Qt::red);
    ASSERT_TRUE(own.save(path));
    const QByteArray before = dir.read("assets/gqp_logo.png");
    EXPECT_FALSE(is_drawn_sticker_logo(path));
    EXPECT_FALSE(write_sticker_logo(path, "Verma Sarees"));
    EXPECT_EQ(dir.read("assets/gqp_logo.png"), before);
    dir.write("assets/gqp_logo.png", "not a picture");
    EXPECT_FALSE(write_sticker_logo(path, "Verma Sarees"));
    EXPECT_EQ(dir.read("assets/gqp_logo.png"), "not a picture");

    // A folder that is not there: a sentence naming the file.
    try {
        write_sticker_logo(dir.path("none/gqp_logo.png"), "Verma Sarees");
        ADD_FAILURE() << "no error";
    } catch (const GeneratorError& e) {
        EXPECT_NE(std::string(e.what()).find("Cannot write the sticker logo"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace tovel
