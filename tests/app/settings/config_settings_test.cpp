// The store settings screen over a fresh working folder, its config.json read back by Python.

#include "app/kit/kit.h"
#include "app/settings/config_settings.h"
#include "app/signin/admin_page.h"
#include "app/support/app_fixture.h"
#include "custom_generators/sticker_logo.h"
#include "support/same_picture.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tovel {
namespace {

using testing::ScriptedPrompter;
using Kind = ScriptedPrompter::Kind;
using Message = std::pair<QString, QString>;

// config.json as Python's json module reads it: the keys in file order and their values.
nlohmann::ordered_json python_json(const QString& path)
{
    QProcess python;
    python.start("python3",
                 {"-c", "import json, sys\nprint(json.dumps(json.load(open(sys.argv[1], encoding='utf-8'))))", path});
    python.waitForFinished(30000);
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return nlohmann::ordered_json::parse(python.readAllStandardOutput().toStdString());
}

class StoreSettings : public ::testing::Test {
protected:
    StoreSettings() : app(testing::design_screen, register_screens()) {}

    void SetUp() override
    {
        // A member the program does not know and an eighth store key, both as the file holds them.
        const QByteArray config = R"({
    "billing": {
        "barcode_max_len": 12
    },
    "printer": {
        "device": ""
    },
    "store": {
        "store_name": "Test Store",
        "store_logo": "logo.png",
        "store_gstin": "29ABCDE1234F1Z5",
        "store_address1": "1 Market Road",
        "store_address2": "Bengaluru",
        "store_phone": "9876543210",
        "store_email": "store@example.com",
        "store_website": "www.example.com"
    }
})";
        app.dir.write("config.json", config);
        app.ctx->set_config(read_config(app.dir.path("config.json")));
        app.nav->open(WindowSlot::Hub, nullptr);
        open();
    }

    void open()
    {
        QTest::mouseClick(app.nav->screen<AdminPage>()->settings_btn, Qt::LeftButton);
        screen = app.nav->screen<ConfigSettings>();
        ASSERT_TRUE(screen);
    }

    std::vector<QLineEdit*> entries() const
    {
        return {screen->store_name_entry,     screen->store_gstin_entry, screen->store_address1_entry,
                screen->store_address2_entry, screen->store_phone_entry, screen->store_email_entry,
                screen->store_website_entry};
    }
    QStringList texts() const
    {
        QStringList out;
        for (QLineEdit* e : entries())
            out << e->text();
        return out;
    }
    void type(const QStringList& values)
    {
        const auto fields = entries();
        for (size_t i = 0; i < fields.size(); ++i)
            fields[i]->setText(values[static_cast<qsizetype>(i)]);
    }
    QByteArray file() const { return app.dir.read("config.json"); }

    std::vector<Message> messages() const
    {
        std::vector<Message> out;
        for (const auto& s : app.prompter.shown())
            if (s.kind != Kind::Ask)
                out.emplace_back(s.title, s.text);
        return out;
    }

    testing::AppFixture app;
    QPointer<ConfigSettings> screen;
};

TEST_F(StoreSettings, OpensWithTheCurrentValuesAndNoFocus)
{
    EXPECT_EQ(app.nav->window(WindowSlot::Settings)->windowTitle(), "Configurations and Settings");
    EXPECT_FALSE(app.nav->window(WindowSlot::Hub)->isVisible());
    EXPECT_EQ(texts(), (QStringList{"Test Store", "29ABCDE1234F1Z5", "1 Market Road", "Bengaluru", "9876543210",
                                    "store@example.com", "www.example.com"}));
    EXPECT_EQ(screen->store_details.store_name, "Test Store");
    EXPECT_EQ(screen->cancel_btn->text(), "CANCEL");
    EXPECT_EQ(screen->config_update_btn->text(), "UPDATE");
    app.nav->window(WindowSlot::Settings)->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.nav->window(WindowSlot::Settings)));
    for (QLineEdit* e : entries())
        EXPECT_FALSE(e->hasFocus());
}

TEST_F(StoreSettings, ReturnDownAndUpWalkTheEntries)
{
    app.nav->window(WindowSlot::Settings)->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.nav->window(WindowSlot::Settings)));
    const auto fields = entries();
    fields[0]->setFocus();
    for (size_t i = 1; i < fields.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), i % 2 ? Qt::Key_Return : Qt::Key_Down);
        EXPECT_EQ(QApplication::focusWidget(), fields[i]) << i;
        EXPECT_EQ(fields[i]->selectedText(), fields[i]->text()) << i; // whole text selected
    }
    QTest::keyClick(fields.back(), Qt::Key_Return); // the web site ends the chain
    EXPECT_EQ(QApplication::focusWidget(), fields.back());
    QTest::keyClick(fields.back(), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), fields[5]);
}

TEST_F(StoreSettings, RequiredFieldsRefuseBlanks)
{
    const QByteArray before = file();
    for (int blank = 0; blank < 5; ++blank) {
        app.prompter.clear();
        QStringList values{"Shop", "GST", "A1", "A2", "9876543210", "m", "w"};
        values[blank] = "   ";
        type(values);
        QTest::mouseClick(screen->config_update_btn, Qt::LeftButton);
        EXPECT_EQ(messages(), (std::vector<Message>{{"Error!!", "Please fill all the required fields."}})) << blank;
        EXPECT_EQ(app.prompter.last().owner, app.nav->window(WindowSlot::Settings).data());
    }
    EXPECT_EQ(file(), before);
}

TEST_F(StoreSettings, UpdateWritesTheSevenKeysTrimmedAndReturnsToTheHub)
{
    type({QString::fromUtf8("  Café Ñandú 𝄞 "), " 29ABCDE1234F1ZW ", "2 New Road", " Mysuru ", " 9123456789 ", "",
          "  "});
    app.prompter.answer(true);
    QTest::mouseClick(screen->config_update_btn, Qt::LeftButton);
    EXPECT_EQ(app.prompter.of_kind(Kind::Ask).front().title, "Update");
    EXPECT_EQ(app.prompter.of_kind(Kind::Ask).front().text, "Are you sure you want to update these details?");
    EXPECT_EQ(messages(), (std::vector<Message>{{"Success!!", "Details updated successfully."}}));
    testing::settle();
    EXPECT_FALSE(app.nav->window(WindowSlot::Settings));
    EXPECT_TRUE(app.nav->window(WindowSlot::Hub)->isVisible());

    const QByteArray raw = file();
    EXPECT_TRUE(raw.contains(R"("store_name": "Caf\u00e9 \u00d1and\u00fa \ud834\udd1e")")) << raw.toStdString();
    EXPECT_FALSE(raw.endsWith('\n'));
    const auto json = python_json(app.dir.path("config.json"));
    std::vector<std::string> top, keys;
    for (const auto& [k, v] : json.items())
        top.push_back(k);
    EXPECT_EQ(top, (std::vector<std::string>{"billing", "printer", "store"}));
    EXPECT_EQ(json["billing"], nlohmann::ordered_json::parse(R"({"barcode_max_len": 12})"));
    for (const auto& [k, v] : json["store"].items())
        keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"store_name", "store_gstin", "store_address1", "store_address2",
                                              "store_phone", "store_email", "store_website"}));
    EXPECT_EQ(json["store"]["store_name"], "Café Ñandú 𝄞");
    EXPECT_EQ(json["store"]["store_address2"], "Mysuru");
    EXPECT_EQ(json["store"]["store_email"], "");
    EXPECT_EQ(json["store"]["store_website"], "");

    open();
    EXPECT_EQ(texts(), (QStringList{QString::fromUtf8("Café Ñandú 𝄞"), "29ABCDE1234F1ZW", "2 New Road", "Mysuru",
                                    "9123456789", "", ""}));
}

// A GSTIN that fails its check is asked about instead of the usual question: No keeps the
// file and the screen as they were, Yes saves the value as typed.
TEST_F(StoreSettings, DoubtfulGstinIsSavedOnlyWhenConfirmed)
{
    struct Case {
        const char* gstin;
        bool yes;
    };
    for (const Case c :
         {Case{"29ABCDE1234F1Z5", false}, Case{"29abcde1234f1zw", false}, Case{"29ABCDE1234F1Z5", true}}) {
        SCOPED_TRACE(std::string(c.gstin) + (c.yes ? " yes" : " no"));
        if (!app.nav->window(WindowSlot::Settings))
            open();
        app.prompter.clear();
        const QByteArray before = file();
        type({"Test Store", c.gstin, "1 Market Road", "Bengaluru", "9876543210", "", ""});
        app.prompter.answer(c.yes);
        QTest::mouseClick(screen->config_update_btn, Qt::LeftButton);
        const auto asks = app.prompter.of_kind(Kind::Ask);
        ASSERT_EQ(asks.size(), 1u);
        EXPECT_EQ(asks.front().text, "This GSTIN does not look valid. Save anyway?");
        testing::settle();
        if (c.yes) {
            EXPECT_EQ(messages(), (std::vector<Message>{{"Success!!", "Details updated successfully."}}));
            EXPECT_EQ(python_json(app.dir.path("config.json"))["store"]["store_gstin"], c.gstin);
        } else {
            EXPECT_TRUE(messages().empty());
            EXPECT_EQ(file(), before);
            EXPECT_TRUE(app.nav->window(WindowSlot::Settings)->isVisible());
        }
    }
}

// The stickers carry the store's name: an update draws the logo again, unless the shop has put
// its own picture in its place; a logo that cannot be written leaves the saved details saved.
TEST_F(StoreSettings, UpdateDrawsTheStickerLogoFromTheNewName)
{
    const QString logo = app.dir.path("assets/gqp_logo.png");
    QDir().mkpath(app.dir.path("assets"));
    ASSERT_TRUE(write_sticker_logo(logo, "Test Store"));
    const auto update = [&](const QString& name) {
        if (!app.nav->window(WindowSlot::Settings))
            open();
        type({name, "GST", "A1", "A2", "9123456789", "", ""});
        app.prompter.clear();
        app.prompter.answer(true);
        QTest::mouseClick(screen->config_update_btn, Qt::LeftButton);
        testing::settle();
        EXPECT_EQ(messages(), (std::vector<Message>{{"Success!!", "Details updated successfully."}}))
            << name.toStdString();
    };
    update(" sharma  textiles ");
    EXPECT_TRUE(testing::same_picture(QImage(logo), sticker_logo("Sharma Textiles")));
    EXPECT_FALSE(testing::same_picture(QImage(logo), sticker_logo("Test Store")));

    QImage own(60, 50, QImage::Format_RGB32);
    own.fill(Qt::blue);
    ASSERT_TRUE(own.save(logo));
    const QByteArray own_bytes = app.dir.read("assets/gqp_logo.png");
    update("Verma Sarees");
    EXPECT_EQ(app.dir.read("assets/gqp_logo.png"), own_bytes);

    QDir(app.dir.path("assets")).removeRecursively();
    update("Gupta Garments");
    EXPECT_EQ(python_json(app.dir.path("config.json"))["store"]["store_name"], "Gupta Garments");
    QFile log(app.log->path());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains(":ERROR:Cannot write the sticker logo"));
}

TEST_F(StoreSettings, NoToTheQuestionWritesNothing)
{
    const QByteArray before = file();
    type({"Shop", "GST", "A1", "A2", "P", "", ""});
    app.prompter.answer(false);
    QTest::mouseClick(screen->config_update_btn, Qt::LeftButton);
    EXPECT_EQ(file(), before);
    EXPECT_TRUE(app.nav->window(WindowSlot::Settings));
    EXPECT_TRUE(messages().empty());
}

TEST_F(StoreSettings, CancelReturnsWithoutSaving)
{
    const QByteArray before = file();
    type({"Other", "GST", "A1", "A2", "P", "", ""});
    app.prompter.answer(false);
    QTest::mouseClick(screen->cancel_btn, Qt::LeftButton);
    EXPECT_EQ(app.prompter.last().title, "Cancel");
    EXPECT_TRUE(app.nav->window(WindowSlot::Settings));
    app.prompter.answer(true);
    QTest::mouseClick(screen->cancel_btn, Qt::LeftButton);
    testing::settle();
    EXPECT_FALSE(app.nav->window(WindowSlot::Settings));
    EXPECT_TRUE(app.nav->window(WindowSlot::Hub)->isVisible());
    EXPECT_EQ(file(), before);
    open();
    EXPECT_EQ(texts().front(), "Test Store");
}

TEST_F(StoreSettings, AFailedWriteIsToldAndLoggedAndTheScreenStays)
{
    // The folder cannot take the new file: a directory stands where the temporary file would go.
    QFile::remove(app.dir.path("config.json"));
    QDir(app.dir.path()).mkdir("config.json");
    type({"New Name", "GST", "A1", "A2", "P", "", ""});
    app.prompter.answer(true);
    QTest::mouseClick(screen->config_update_btn, Qt::LeftButton);
    EXPECT_EQ(messages(), (std::vector<Message>{{"Error!!", "Something went wrong while updating details."}}));
    testing::settle();
    EXPECT_TRUE(app.nav->window(WindowSlot::Settings));
    EXPECT_EQ(screen->store_name_entry->text(), "New Name");
    EXPECT_EQ(app.ctx->config_data["store"]["store_name"], "New Name"); // the settings in memory hold it
    QFile log(app.log->path());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains(":ERROR:"));
}

TEST_F(StoreSettings, ANumberShowsAsDigitsAndOnlyAMissingKeyIsEmpty)
{
    app.prompter.answer(true);
    QTest::mouseClick(screen->cancel_btn, Qt::LeftButton);
    testing::settle();
    app.ctx->config_data["store"]["store_phone"] = 9876543210;
    app.ctx->config_data["store"].erase("store_email");
    open();
    EXPECT_EQ(texts(), (QStringList{"Test Store", "29ABCDE1234F1Z5", "1 Market Road", "Bengaluru", "9876543210", "",
                                    "www.example.com"}));
}

TEST_F(StoreSettings, TheCloseButtonAsksAndGoesToTheStartWindow)
{
    app.nav->start();
    app.prompter.answer(true);
    app.nav->window(WindowSlot::Settings)->request_close();
    testing::settle();
    EXPECT_EQ(app.prompter.last().title, "Exit");
    EXPECT_FALSE(app.nav->window(WindowSlot::Settings));
    EXPECT_FALSE(app.nav->window(WindowSlot::Hub));
}

} // namespace
} // namespace tovel
