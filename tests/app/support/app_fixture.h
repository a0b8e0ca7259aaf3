#pragma once

// What a screen test starts from: a fresh working folder with an empty store (all tables) and
// a config.json, a FixedClock (2026-12-20 14:15:30 local), a ScriptedPrompter, the shared
// context at the chosen work area (small plain images instead of the real pictures) and a
// navigator over the real screens (or the registry given).
//
//     AppFixture app;                           // 1536 x 864
//     AppFixture app({1920, 1040});
//     AppFixture app(wide_screen, screens);     // register_screens() with stand-ins swapped in
//     app.nav->start();                         // the start window, if the test needs it
//     app.add_employee("asha", "pw1", "Admin");
//
// A test binary run with TOVEL_TEST_APP_STORE=postgresql keeps its store in a database of its
// own on the test server instead (see tests/support/test_stores.h), as a till of a shop with
// several counters does; config.json then names that server.

#include "app/kit/app_context.h"
#include "app/shell/navigation.h"
#include "app/support/scripted_prompter.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/error_log.h"
#include "support/temp_dir.h"
#include "support/test_stores.h"

#include <QVariant>
#include <cstdint>
#include <memory>

namespace tovel::testing {

inline constexpr QSize design_screen{1536, 864};
inline constexpr QSize wide_screen{1920, 1040};

struct TestProduct {
    std::int64_t product_id = 1;
    QString product_name = "CottonShirt";
    std::int64_t product_hsn = 6109;
    QString product_brand = "Acme";
    QString product_size = "M";
    QString product_color = "Blue";
    std::int64_t product_stock = 10;
    double product_mrp = 499.0;
    QVariant product_discounted_price; // null: sold at the MRP
    double product_gst = 5.0;
    QString gender = "Men";
    double product_cost = 250.0;
    QString supplier_phone = "9876543210";
    QString supplier_name = "Supplier";
    QString supplier_mail = "supplier@example.com";
};

class AppFixture {
public:
    explicit AppFixture(QSize work_area = design_screen, ScreenRegistry screens = register_screens());
    ~AppFixture();

    TempDir dir;
    FixedClock clock;
    ScriptedPrompter prompter;
    std::unique_ptr<TestStore> server; // the store on the test server, if there
    std::unique_ptr<Database> db;
    std::unique_ptr<ErrorLog> log;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<ShellNavigator> nav;

    // Inserts an employee whose password is stored as `digest` (by default a new Argon2id
    // string of `password`); returns the emp_id.
    std::int64_t add_employee(const QString& username, const QString& password, const QString& designation = "Employee",
                              const QString& digest = {});
    void add_product(const TestProduct& product);

    // The stored password digest of an employee.
    QString stored_password(std::int64_t emp_id);

    // One small plain image for every screen image name.
    static ImageSet plain_images();
};

// Whether screen tests keep their store on the test server (TOVEL_TEST_APP_STORE=postgresql).
bool app_store_on_server();

// Runs the event loop until no deferred deletion or posted event is left.
void settle();

} // namespace tovel::testing
