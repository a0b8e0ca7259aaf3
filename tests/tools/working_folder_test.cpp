#include "support/demo_data.h"
#include "support/same_picture.h"
#include "support/temp_dir.h"
#include "support/test_stores.h"
#include "support/working_folder.h"

#include "core/database.h"
#include "core/passwords.h"
#include "core/schema.h"
#include "core/settings.h"
#include "core/text_rules.h"
#include "custom_generators/sticker_logo.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace tovel {
namespace {

WorkingFolderOptions options_with(const QString& password)
{
    WorkingFolderOptions o;
    o.admin_password = password;
    return o;
}

TEST(WorkingFolder, HoldsStoreSettingsAndFolders)
{
    testing::TempDir dir;
    dir.write("pictures/main.png", "png");
    dir.write("pictures/sub/x.png", "x");
    WorkingFolderOptions options = options_with("s3cret-Pass");
    options.admin_user = "owner";
    options.assets_source = dir.path("pictures");
    const QString store = make_working_folder(dir.path("shop"), options).path;

    EXPECT_EQ(store, dir.path("shop/Database/store.db"));
    EXPECT_TRUE(QDir(dir.path("shop/logs")).exists());
    EXPECT_EQ(dir.read("shop/assets/main.png"), "png");
    EXPECT_EQ(dir.read("shop/assets/sub/x.png"), "x");
    EXPECT_EQ(dir.read("shop/config.json"), R"({
    "billing": {
        "barcode_max_len": 13
    },
    "store": {
        "store_name": "Your Store Name",
        "store_gstin": "GSTIN123456789",
        "store_address1": "Address Line 1",
        "store_address2": "Address Line 2",
        "store_phone": "1234567890",
        "store_email": "",
        "store_website": ""
    }
})");
    EXPECT_NO_THROW(store_details(read_config(dir.path("shop/config.json"))));

    Database db(store);
    EXPECT_NO_THROW(check_schema(db));
    Statement admin = db.prepare("SELECT * FROM employee");
    ASSERT_TRUE(admin.step());
    EXPECT_EQ(admin.value(0), QVariant(qint64(1)));
    EXPECT_EQ(admin.text(1), "owner");
    EXPECT_EQ(admin.text(7), "Admin");
    EXPECT_TRUE(verify_password("s3cret-Pass", admin.text(6)));
    EXPECT_TRUE(admin.text(5).contains('\n')) << "two address lines";
    EXPECT_FALSE(admin.step()) << "only the master admin";
}

TEST(WorkingFolder, KeepsAnExistingStoreAndSettings)
{
    testing::TempDir dir;
    dir.write("shop/config.json", "{\"billing\": {\"barcode_max_len\": 8}}");
    make_working_folder(dir.path("shop"), options_with("a"));
    EXPECT_EQ(dir.read("shop/config.json"), "{\"billing\": {\"barcode_max_len\": 8}}");
    const QByteArray before = dir.read("shop/Database/store.db");
    EXPECT_THROW(make_working_folder(dir.path("shop"), options_with("b")), WorkingFolderError);
    EXPECT_EQ(dir.read("shop/Database/store.db"), before);
}

TEST(WorkingFolder, RefusesAnEmptyAdminPassword)
{
    testing::TempDir dir;
    EXPECT_THROW(make_working_folder(dir.path("shop"), options_with("")), WorkingFolderError);
    EXPECT_FALSE(QFileInfo::exists(dir.path("shop/Database/store.db")));
}

TEST(DemoData, ProductsAsTheFormsWouldStoreThemAndACashier)
{
    testing::TempDir dir;
    Database db(make_working_folder(dir.path("shop"), options_with("a")));
    add_demo_products(db);
    add_demo_cashier(db, "till-pass");

    Statement st = db.prepare("SELECT * FROM inventory ORDER BY product_id");
    int count = 0;
    while (st.step()) {
        ++count;
        EXPECT_EQ(st.integer(0), count);
        // Normalised as the add form stores them: no blanks, hyphens or points, capitalised.
        for (int c : {1, 3, 4, 5, 10, 13})
            EXPECT_TRUE(QRegularExpression("^[A-Z0-9][A-Za-z0-9&/]*$").match(st.text(c)).hasMatch())
                << "column " << c << " of product " << count << ": " << st.text(c).toStdString();
        const double mrp = st.real(7), price = st.real(8), gst = st.real(9);
        EXPECT_LE(price, mrp);
        EXPECT_TRUE(gst == 5.0 || gst == 12.0) << gst;
        EXPECT_EQ(gst, price <= 1000 ? 5.0 : 12.0);
        EXPECT_GT(st.integer(2), 5000);
        EXPECT_EQ(st.value(7).typeId(), QMetaType::Double);
        EXPECT_TRUE(valid_phone(st.text(12)));
    }
    EXPECT_EQ(count, 30);

    Statement cashier = db.prepare("SELECT * FROM employee WHERE emp_username = 'cashier'");
    ASSERT_TRUE(cashier.step());
    EXPECT_EQ(cashier.integer(0), 2);
    EXPECT_EQ(cashier.text(7), "Employee");
    EXPECT_TRUE(valid_phone(cashier.text(4)));
    EXPECT_TRUE(verify_password("till-pass", cashier.text(6)));
}

// The initialiser prints a generated password once and writes it nowhere.
TEST(InitStoreTool, GeneratedPasswordIsShownOnceAndStoredOnlyAsADigest)
{
    testing::TempDir dir;
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("TOVEL_ADMIN_PASSWORD");
    env.insert("TOVEL_CASHIER_PASSWORD", "cashier-pass");
    env.insert("TOVEL_ASSETS_DIR", dir.path("none"));
    tool.setProcessEnvironment(env);
    tool.start(TOVEL_INIT_STORE, {dir.path("shop"), "--demo"});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    const QString out = QString::fromUtf8(tool.readAllStandardOutput());
    const QRegularExpressionMatch m = QRegularExpression("password: (\\S+)\\n").match(out);
    ASSERT_TRUE(m.hasMatch()) << out.toStdString();
    const QString password = m.captured(1);
    EXPECT_EQ(out.count(password), 1);
    EXPECT_FALSE(out.contains("cashier-pass"));

    QDirIterator files(dir.path("shop"), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString f = files.next();
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_FALSE(bytes.contains(password.toUtf8())) << f.toStdString();
        EXPECT_FALSE(bytes.contains("cashier-pass")) << f.toStdString();
    }
    // Customers' names and phones: for the owner only.
    for (const char* file : {"shop/Database/store.db", "shop/config.json"})
        EXPECT_EQ(QFileInfo(dir.path(file)).permissions() & 0x0777, QFile::ReadUser | QFile::WriteUser) << file;
    for (const char* folder : {"shop/Database", "shop/logs"})
        EXPECT_EQ(QFileInfo(dir.path(folder)).permissions() & 0x0777,
                  QFile::ReadUser | QFile::WriteUser | QFile::ExeUser)
            << folder;
    Database db(dir.path("shop/Database/store.db"));
    Statement st = db.prepare("SELECT emp_password FROM employee ORDER BY emp_id");
    ASSERT_TRUE(st.step());
    EXPECT_TRUE(verify_password(password, st.text(0)));
    ASSERT_TRUE(st.step());
    EXPECT_TRUE(verify_password("cashier-pass", st.text(0)));
}

// The sticker logo of a new folder shows its store's name, from the config.json it keeps or
// the one it writes; the repository's demo logo it receives is drawn over, a picture of the
// shop's own is not.
TEST(InitStoreTool, DrawsTheStickerLogoFromTheStoreName)
{
    testing::TempDir dir;
    QDir().mkpath(dir.path("pictures"));
    QDir().mkpath(dir.path("own/assets"));
    ASSERT_TRUE(sticker_logo("GQP Clothing Store").save(dir.path("pictures/gqp_logo.png")));
    dir.write("kept/config.json", R"({"billing": {"barcode_max_len": 13}, "store": {"store_name": "Sharma Textiles",
        "store_gstin": "G", "store_address1": "A", "store_address2": "B", "store_phone": "9", "store_email": "",
        "store_website": ""}})");
    QImage own(60, 50, QImage::Format_RGB32);
    own.fill(Qt::blue);
    ASSERT_TRUE(own.save(dir.path("own/assets/gqp_logo.png")));
    const QByteArray own_bytes = dir.read("own/assets/gqp_logo.png");
    const struct {
        const char* folder;
        const char* drawn_from; // nullptr: the shop's own picture stays
    } cases[] = {{"new", "Your Store Name"}, {"kept", "Sharma Textiles"}, {"own", nullptr}};
    for (const auto& c : cases) {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TOVEL_ADMIN_PASSWORD", "pw");
        env.insert("TOVEL_ASSETS_DIR", dir.path("pictures"));
        tool.setProcessEnvironment(env);
        tool.start(TOVEL_INIT_STORE, {dir.path(c.folder)});
        ASSERT_TRUE(tool.waitForFinished(60000));
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        const QString logo = dir.path(QString(c.folder) + "/assets/gqp_logo.png");
        if (c.drawn_from) {
            EXPECT_TRUE(testing::same_picture(QImage(logo), sticker_logo(c.drawn_from))) << c.folder;
            EXPECT_FALSE(testing::same_picture(QImage(logo), sticker_logo("GQP Clothing Store"))) << c.folder;
        } else {
            EXPECT_EQ(dir.read("own/assets/gqp_logo.png"), own_bytes);
        }
    }
}

TEST(InitStoreTool, BadUseAndExistingStoreAreRefusedWithASentence)
{
    testing::TempDir dir;
    struct Case {
        QStringList args;
        int exit_code;
        const char* says;
    };
    const QString shop = dir.path("shop");
    dir.write("shop/Database/store.db", "");
    const Case cases[] = {
        {{}, 2, "usage: tovel-init-store DIR"},
        {{shop, "--admin-user"}, 2, "usage:"},
        {{shop, "--colour"}, 2, "usage:"},
        {{shop}, 1, "already holds a store"},
    };
    for (const Case& c : cases) {
        QProcess tool;
        tool.start(TOVEL_INIT_STORE, c.args);
        ASSERT_TRUE(tool.waitForFinished(60000));
        EXPECT_EQ(tool.exitCode(), c.exit_code) << c.args.join(' ').toStdString();
        EXPECT_TRUE(tool.readAllStandardError().contains(c.says)) << c.args.join(' ').toStdString();
    }
}

TEST(WorkingFolder, StoreOnAServerIsMadeOnceAndNamedInTheSettings)
{
    if (!testing::test_server())
        GTEST_SKIP() << testing::no_test_server;
    testing::TempDir dir;
    testing::TestStore server(testing::StoreKind::PostgreSQL);
    WorkingFolderOptions options = options_with("s3cret-Pass");
    options.postgresql = server.address().postgresql;
    const StoreAddress made = make_working_folder(dir.path("shop"), options);
    EXPECT_TRUE(made.on_server());
    EXPECT_FALSE(QFileInfo::exists(dir.path("shop/Database/store.db"))) << "no file beside a store on a server";
    const Json config = read_config(dir.path("shop/config.json"));
    EXPECT_EQ(config["database"]["postgresql"].get<std::string>(), options.postgresql.toStdString());
    EXPECT_TRUE(config.contains("store")) << "the first settings are kept";
    Database db(made);
    EXPECT_NO_THROW(check_schema(db));
    Statement admin = db.prepare("SELECT emp_username, emp_designation FROM employee WHERE emp_id = 1");
    ASSERT_TRUE(admin.step());
    EXPECT_EQ(admin.text(0), QStringLiteral("admin"));
    EXPECT_EQ(admin.text(1), QStringLiteral("Admin"));
    // A second folder for the same database would make a second store there: refused.
    EXPECT_THROW(make_working_folder(dir.path("till2"), options), SchemaError);
}

} // namespace
} // namespace tovel
