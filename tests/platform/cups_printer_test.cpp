#include "platform/cups_printer.h"
#include "platform/device_file_printer.h"
#include "platform/raw_printer_choice.h"
#include "support/cups_test_server.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QUuid>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace tovel::platform {
namespace {

using namespace std::chrono_literals;
using testing::TempDir;

class CupsPrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!cups_.available())
            GTEST_SKIP() << cups_.skip_reason();
    }
    testing::CupsTestServer cups_;
};

TEST_F(CupsPrinterTest, DefaultQueueReceivesThePiecesInOrderWithoutTheEmptyOnes)
{
    const QByteArray marker = QUuid::createUuid().toByteArray();
    const std::vector<QByteArray> pieces{QByteArray("\x1b@", 2), QByteArray(), marker, QByteArray("\n\0\xff", 3),
                                         QByteArray()};
    CupsPrinter(cups_.server()).print(QStringLiteral("test of raw data"), pieces);
    EXPECT_EQ(cups_.job_containing(marker), QByteArray("\x1b@", 2) + marker + QByteArray("\n\0\xff", 3));
}

TEST_F(CupsPrinterTest, AJobOfNothingButEmptyPiecesIsRefused)
{
    EXPECT_THROW(CupsPrinter(cups_.server()).print(QStringLiteral("test of raw data"), {QByteArray(), QByteArray()}),
                 PrintError);
}

TEST_F(CupsPrinterTest, QueueOfItsOwnGetsTheJob)
{
    TempDir out;
    ASSERT_FALSE(cups_.add_queue(QStringLiteral("capture://") + out.path()).isEmpty());
    CupsPrinter(cups_.server()).print(QStringLiteral("test of raw data"), {QByteArray("receipt")});
    const QStringList jobs = QDir(out.path()).entryList({QStringLiteral("*.bin")}, QDir::Files);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(out.read(jobs.front()), QByteArray("receipt"));
}

// The A5 invoices: a PDF job to a queue named, not to the default one; the capture queue keeps
// the document's bytes as they were sent.
TEST_F(CupsPrinterTest, NamedQueueGetsAPdfJob)
{
    TempDir a5_out, default_out;
    const QString a5 = cups_.add_queue(QStringLiteral("capture://") + a5_out.path());
    ASSERT_FALSE(a5.isEmpty());
    ASSERT_FALSE(cups_.add_queue(QStringLiteral("capture://") + default_out.path()).isEmpty());
    const QByteArray pdf("%PDF-1.4\n%tax invoice\n%%EOF\n");
    CupsPrinter(cups_.server(), 30s, a5.toUtf8(), "application/pdf").print(QStringLiteral("Tax invoice"), {pdf});
    const QStringList jobs = QDir(a5_out.path()).entryList({QStringLiteral("*.bin")}, QDir::Files);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(a5_out.read(jobs.front()), pdf);
    EXPECT_TRUE(QDir(default_out.path()).entryList({QStringLiteral("*.bin")}, QDir::Files).isEmpty());

    EXPECT_THROW(CupsPrinter(cups_.server(), 30s, "no-such-queue", "application/pdf")
                     .print(QStringLiteral("Tax invoice"), {pdf}),
                 PrintError);
}

// Each way the queue can fail the job; afterwards no job of ours may wait to print later.
TEST_F(CupsPrinterTest, FailuresThrowAndLeaveNoJobBehind)
{
    struct Case {
        const char* name;
        QString device; // capture://exit/<code> fakes the backend's exit status
        QString then;   // a CUPS command run on the new queue
    };
    TempDir out;
    const QString capture = QStringLiteral("capture://") + out.path();
    const Case cases[] = {
        {"rejecting jobs", capture, QStringLiteral("cupsreject")},
        {"paused printer", capture, QStringLiteral("cupsdisable")},
        {"backend failed", QStringLiteral("capture://exit/1"), {}},
        {"backend held the job", QStringLiteral("capture://exit/3"), {}},
        {"backend stopped the queue", QStringLiteral("capture://exit/4"), {}},
        {"backend cancelled the job", QStringLiteral("capture://exit/5"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString queue = cups_.add_queue(c.device);
        ASSERT_FALSE(queue.isEmpty());
        if (!c.then.isEmpty()) {
            ASSERT_EQ(cups_.run(c.then, {queue}), 0);
        }
        EXPECT_THROW(
            CupsPrinter(cups_.server(), 10s).print(QStringLiteral("test of raw data"), {QByteArray("receipt")}),
            PrintError);
        EXPECT_TRUE(cups_.queue_is_empty(queue)) << "a job still waits on " << queue.toStdString();
    }
    EXPECT_TRUE(QDir(out.path()).entryList({QStringLiteral("*.bin")}, QDir::Files).isEmpty());
}

TEST_F(CupsPrinterTest, ServerThatIsDownIsNamedAsSuch)
{
    TempDir nowhere;
    try {
        CupsPrinter(nowhere.path(QStringLiteral("cups.sock")))
            .print(QStringLiteral("test of raw data"), {QByteArray("x")});
        FAIL() << "printed without a server";
    } catch (const PrintError& e) {
        EXPECT_NE(std::string(e.what()).find("Cannot reach the print server"), std::string::npos) << e.what();
    }
}

TEST_F(CupsPrinterTest, ServerWithoutDefaultPrinter)
{
    testing::QueuelessCupsServer queueless;
    ASSERT_TRUE(queueless.started());
    try {
        CupsPrinter(queueless.socket()).print(QStringLiteral("test of raw data"), {QByteArray("x")});
        ADD_FAILURE() << "printed without a default printer";
    } catch (const PrintError& e) {
        EXPECT_NE(std::string(e.what()).find("No default printer"), std::string::npos) << e.what();
    }
}

// The print server stopped in the middle of a job: the job can be neither confirmed nor
// cancelled, so the print says the receipt may still come out; once the server is back the job
// is cancelled before it prints, and printing again gives one receipt.
TEST_F(CupsPrinterTest, AJobCutOffByAStoppedServerIsCancelledWhenItAnswersAgain)
{
    testing::SlowCupsServer server;
    ASSERT_TRUE(server.started());
    qunsetenv("PRINTER");
    CupsPrinter printer(server.socket(), 20s);
    const std::vector<QByteArray> receipt{QByteArray("receipt GQP0000042")};
    std::thread stopper([&] {
        std::this_thread::sleep_for(1s); // the job is with the backend by now
        server.stop();
    });
    EXPECT_THROW(printer.print(QStringLiteral("test of raw data"), receipt), UnsettledPrintError);
    stopper.join();
    EXPECT_EQ(printer.unsettled(), 1u);

    ASSERT_TRUE(server.start());
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (printer.unsettled() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(50ms);
    EXPECT_EQ(printer.unsettled(), 0u) << "the job was not settled once the server answered";
    std::this_thread::sleep_for(4s); // longer than the queue takes over a job
    EXPECT_TRUE(server.printed().isEmpty()) << "the cut-off job printed late";

    printer.print(QStringLiteral("test of raw data"), receipt);
    EXPECT_EQ(server.printed().size(), 1);
}

TEST(DeviceFilePrinter, WritesThePiecesToTheDevice)
{
    TempDir dir;
    DeviceFilePrinter(dir.path(QStringLiteral("lp0")))
        .print(QStringLiteral("test of raw data"), {QByteArray("ab"), QByteArray(), QByteArray("c")});
    EXPECT_EQ(dir.read(QStringLiteral("lp0")), QByteArray("abc"));
}

TEST(DeviceFilePrinter, MissingDeviceThrows)
{
    TempDir dir;
    EXPECT_THROW(DeviceFilePrinter(dir.path(QStringLiteral("no/such/lp0"))).print({}, {QByteArray("x")}), PrintError);
}

TEST(RawPrinterChoice, DeviceSettingChoosesTheDeviceFile)
{
    struct Case {
        const char* config;
        bool device;
    };
    const Case cases[] = {
        {R"({"billing": {"barcode_max_len": 13}})", false},
        {R"({"printer": {"device": ""}})", false},
        {R"({"printer": {"device": "/dev/usb/lp0"}})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        const auto printer = make_raw_printer(Json::parse(c.config));
        EXPECT_EQ(dynamic_cast<DeviceFilePrinter*>(printer.get()) != nullptr, c.device);
        EXPECT_EQ(dynamic_cast<CupsPrinter*>(printer.get()) != nullptr, !c.device);
    }
}

TEST(RawPrinterChoice, AnA5QueueOnlyWhenOneIsNamed)
{
    struct Case {
        const char* config;
        bool printer;
    };
    const Case cases[] = {
        {R"({"billing": {"barcode_max_len": 13}})", false}, {R"({"printer": {"device": "/dev/usb/lp0"}})", false},
        {R"({"printer": {"a5_queue": ""}})", false},        {R"({"printer": {"a5_queue": 5}})", false},
        {R"({"printer": {"a5_queue": "a5"}})", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dynamic_cast<CupsPrinter*>(make_a5_printer(Json::parse(c.config)).get()) != nullptr, c.printer)
            << c.config;
}

} // namespace
} // namespace tovel::platform
