#pragma once

// A signed-in till whose receipts go to a real CUPS queue that keeps every job as a file (the
// private print server of the test command); the test is skipped when no such server runs.

#include "app/support/billing_fixture.h"
#include "platform/cups_printer.h"
#include "support/cups_test_server.h"
#include "support/temp_dir.h"

#include <QByteArray>
#include <vector>

namespace tovel::testing {

class CapturedTill : public BillingTest {
protected:
    void SetUp() override;

    // config.json with or without the cash drawer, read as at start-up.
    void drawer(bool on);
    // The jobs the queue received since the last call, oldest first.
    std::vector<QByteArray> jobs() { return take_captured_jobs(out.path()); }

    CupsTestServer cups;
    TempDir out;
    platform::CupsPrinter queue{cups.server(), std::chrono::seconds(10)};
};

} // namespace tovel::testing
