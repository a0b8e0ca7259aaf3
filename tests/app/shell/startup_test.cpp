// The start-up sequence on a working folder, and how it fails.

#include "app/shell/main_screen.h"
#include "app/shell/startup.h"
#include "app/support/app_fixture.h"
#include "core/schema.h"
#include "core/settings.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sstream>

namespace tovel {
namespace {

// A complete working folder: the fixture's store and config.json, and every picture.
class Startup : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(folder("assets"));
        QImage img(32, 18, QImage::Format_RGB32);
        img.fill(Qt::yellow);
        for (const layout::Picture& f : screen_images())
            ASSERT_TRUE(img.save(folder(QString("assets/") + QString::fromUtf8(f.file.data(), f.file.size())), "PNG"));
        ASSERT_TRUE(img.save(folder("assets/software_icon.png"), "PNG"));
    }
    QString folder(const QString& relative = {}) const { return fixture.dir.path(relative); }
    std::unique_ptr<Program> start(std::ostream& out)
    {
        return start_program(folder(), folder(), {1920, 1040}, register_screens(), out);
    }
    // The what() of the failure start() throws, or a test failure when it starts.
    template <class Error>
    std::string failure()
    {
        std::ostringstream out;
        try {
            start(out);
        } catch (const Error& e) {
            return e.what();
        }
        ADD_FAILURE() << "start-up did not fail";
        return {};
    }

    testing::AppFixture fixture;
};

TEST_F(Startup, CompleteFolderShowsTheStartWindowAtTheWorkArea)
{
    std::ostringstream out;
    auto program = start(out);
    ASSERT_TRUE(program->nav->window(WindowSlot::Start));
    EXPECT_TRUE(program->nav->window(WindowSlot::Start)->isVisible());
    EXPECT_EQ(program->nav->window(WindowSlot::Start)->size(), QSize(1920, 1040));
    EXPECT_EQ(program->ctx->images.size(), screen_images().size());
    EXPECT_EQ(program->ctx->barcode_max_len, 13);
    EXPECT_TRUE(program->ctx->barcode_patteren.match("8901234567890").hasMatch());
    EXPECT_FALSE(program->ctx->barcode_patteren.match("890123456789").hasMatch());
    EXPECT_EQ(program->ctx->printer, program->printer.get());
    EXPECT_TRUE(program->printer) << "receipts need a printer from the first bill on";
    EXPECT_EQ(program->ctx->large_font.pointSize(), 24);
    EXPECT_TRUE(QFileInfo(folder("logs")).isDir());
    EXPECT_EQ(out.str().find("Icon file not found"), std::string::npos);
}

// On a server the store is the server's: no check of the folder's file, no folder backups (the
// server's backup is pg_dump), and a sign-in goes straight on.
TEST_F(Startup, AStoreOnAServerIsNeitherCheckedNorBackedUpInTheFolder)
{
    if (!fixture.server)
        GTEST_SKIP() << "the store is the folder's SQLite file here (TOVEL_TEST_APP_STORE=postgresql runs this)";
    fixture.db.reset();
    std::ostringstream out;
    auto program = start(out);
    EXPECT_EQ(program->db->dialect(), Dialect::PostgreSQL);
    EXPECT_FALSE(program->guard);
    EXPECT_TRUE(program->ctx->store_checked());
    program->ctx->signed_in();
    EXPECT_FALSE(QFileInfo::exists(folder("backups")));
    EXPECT_FALSE(QFileInfo::exists(folder("Database/store.db")));
}

TEST_F(Startup, WithoutEitherIconFileTheDefaultIconIsKept)
{
    QFile::remove(folder("assets/software_icon.png"));
    std::ostringstream out;
    auto program = start(out);
    EXPECT_TRUE(program->nav->window(WindowSlot::Start));
    EXPECT_NE(out.str().find("Icon file not found, using default icon\n"), std::string::npos);
}

TEST_F(Startup, EachBrokenPieceStopsItWithItsName)
{
    QFile::remove(folder("assets/login.png"));
    EXPECT_NE(failure<StartupError>().find("assets/login.png"), std::string::npos);
    fixture.dir.write("assets/login.png", "");
    EXPECT_NE(failure<StartupError>().find("assets/login.png"), std::string::npos);
    SetUp();

    fixture.dir.write("config.json", R"({"billing": {}})");
    EXPECT_NE(failure<ConfigError>().find("config.json"), std::string::npos);
    QFile::remove(folder("config.json"));
    EXPECT_NE(failure<ConfigError>().find("config.json"), std::string::npos);
}

TEST_F(Startup, StoreFolderMissingOrStoreWithoutTables)
{
    fixture.db.reset();
    QFile::rename(folder("Database"), folder("Elsewhere"));
    EXPECT_NE(failure<StartupError>().find("Database"), std::string::npos);
    EXPECT_FALSE(QFileInfo::exists(folder("Database"))) << "no folder is made for a missing store";
    QDir().mkpath(folder("Database"));
    EXPECT_THROW(start_program(folder(), folder(), {1536, 864}, register_screens(), std::cout), SchemaError);
}

TEST_F(Startup, UnreadableGeneratorSettingsAreTheirOwnFailure)
{
    const QString resources = fixture.dir.write("resources/config.json", "{ not json");
    std::ostringstream out;
    EXPECT_THROW(start_program(folder(), QFileInfo(resources).absolutePath(), {1536, 864}, register_screens(), out),
                 GeneratorConfigError);
}

} // namespace
} // namespace tovel
