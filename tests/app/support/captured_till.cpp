#include "app/support/captured_till.h"

#include "core/settings.h"

namespace tovel::testing {

void CapturedTill::SetUp()
{
    if (!cups.available())
        GTEST_SKIP() << cups.skip_reason();
    BillingTest::SetUp();
    ASSERT_FALSE(cups.add_queue(QStringLiteral("capture://") + out.path()).isEmpty());
    app.ctx->printer = &queue;
}

void CapturedTill::drawer(bool on)
{
    const QByteArray printer = on ? R"("printer": {"drawer_kick": true},)" : "";
    app.dir.write(QStringLiteral("config.json"), R"({"billing": {"barcode_max_len": 13},)" + printer + R"(
        "store": {"store_name": "Test Store", "store_gstin": "29ABCDE1234F1Z5", "store_address1": "1 Market Road",
                  "store_address2": "Bengaluru", "store_phone": "9876543210", "store_email": "", "store_website": ""}})");
    app.ctx->set_config(read_config(app.dir.path(QStringLiteral("config.json"))));
}

} // namespace tovel::testing
