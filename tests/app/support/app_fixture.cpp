#include "app/support/app_fixture.h"

#include "core/passwords.h"
#include "core/schema.h"
#include "core/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <sstream>

namespace tovel::testing {

namespace {

const char* test_config = R"({
    "billing": {
        "barcode_max_len": 13
    },
    "store": {
        "store_name": "Test Store",
        "store_gstin": "29ABCDE1234F1Z5",
        "store_address1": "1 Market Road",
        "store_address2": "Bengaluru",
        "store_phone": "9876543210",
        "store_email": "store@example.com",
        "store_website": "www.example.com"
    }
})";

} // namespace

bool app_store_on_server()
{
    return qEnvironmentVariable("TOVEL_TEST_APP_STORE") == QLatin1String("postgresql");
}

AppFixture::AppFixture(QSize work_area, ScreenRegistry screens)
    : clock(QDateTime(QDate(2026, 12, 20), QTime(14, 15, 30)))
{
    QDir(dir.path()).mkpath("Database");
    if (app_store_on_server()) {
        server = std::make_unique<TestStore>(StoreKind::PostgreSQL);
        db = server->open();
    } else {
        db = std::make_unique<Database>(dir.path("Database/store.db"));
    }
    create_schema(*db);
    log = std::make_unique<ErrorLog>(dir.path("logs/app.log"), clock);
    const QString config_path = dir.write("config.json", test_config);
    if (server) {
        Json config = read_config(config_path);
        update_config(config, config_path, "database",
                      Json{{"postgresql", server->address().postgresql.toStdString()}});
    }
    ctx = std::make_unique<AppContext>(screen_metrics(work_area), *db, *log, clock, prompter, dir.path());
    ctx->images = plain_images();
    ctx->set_config(read_config(config_path));
    std::ostringstream ignored;
    ctx->generator_settings = load_generator_settings(dir.path(), ignored);
    nav = std::make_unique<ShellNavigator>(*ctx, std::move(screens));
}

AppFixture::~AppFixture()
{
    nav.reset();
    settle();
}

std::int64_t AppFixture::add_employee(const QString& username, const QString& password, const QString& designation,
                                      const QString& digest)
{
    Statement s = db->prepare(
        "INSERT INTO employee(emp_id, emp_username, emp_name, emp_mail, emp_phone, emp_address,"
        " emp_password, emp_designation) VALUES((SELECT COALESCE(MAX(emp_id), 0) + 1 FROM employee),"
        " ?, ?, ?, ?, ?, ?, ?) RETURNING emp_id");
    s.bind(1, username)
        .bind(2, username + " Name")
        .bind(3, username + "@example.com")
        .bind(4, "9876543210")
        .bind(5, "Test address")
        .bind(6, digest.isEmpty() ? hash_password(password) : digest)
        .bind(7, designation);
    s.step();
    return s.integer(0);
}

void AppFixture::add_product(const TestProduct& p)
{
    Statement s = db->prepare("INSERT INTO inventory VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    s.bind(1, p.product_id)
        .bind(2, p.product_name)
        .bind(3, p.product_hsn)
        .bind(4, p.product_brand)
        .bind(5, p.product_size)
        .bind(6, p.product_color)
        .bind(7, p.product_stock)
        .bind(8, p.product_mrp)
        .bind(9, p.product_discounted_price)
        .bind(10, p.product_gst)
        .bind(11, p.gender)
        .bind(12, p.product_cost)
        .bind(13, p.supplier_phone)
        .bind(14, p.supplier_name)
        .bind(15, p.supplier_mail);
    s.run();
}

QString AppFixture::stored_password(std::int64_t emp_id)
{
    Statement s = db->prepare("SELECT emp_password FROM employee WHERE emp_id = ?");
    s.bind(1, emp_id);
    return s.step() ? s.text(0) : QString();
}

ImageSet AppFixture::plain_images()
{
    ImageSet images;
    int i = 0;
    for (const layout::Picture& f : screen_images()) {
        QImage img(16, 9, QImage::Format_RGB32);
        img.fill(QColor::fromHsv((i++ * 37) % 360, 60, 240));
        images.emplace(QString::fromUtf8(f.name.data(), static_cast<qsizetype>(f.name.size())), img);
    }
    return images;
}

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

} // namespace tovel::testing
