#include "platform/cups_printer.h"
#include "platform/device_file_printer.h"
#include "platform/raw_printer_choice.h"
#include "support/temp_dir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QUuid>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

namespace tovel::platform {
namespace {

using namespace std::chrono_literals;
using testing::TempDir;

// Runs one CUPS admin command against `server`; the test fails on a non-zero exit.
void cups_admin(const QString& program, QStringList args, const QString& server)
{
    args.prepend(server);
    args.prepend(QStringLiteral("-h"));
    QProcess process;
    process.start(program, args);
    ASSERT_TRUE(process.waitForFinished(10000)) << program.toStdString();
    ASSERT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
}

// Each job's bytes as the capture backend stored them, by file name.
QByteArray find_job_bytes(const QString& out_dir, const QByteArray& marker)
{
    for (const QString& name : QDir(out_dir).entryList({QStringLiteral("*.bin")}, QDir::Files)) {
        QFile file(out_dir + '/' + name);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            if (bytes.contains(marker))
                return bytes;
        }
    }
    return {};
}

// A private HOME and no PRINTER/LPDEST, so that nothing of the machine's own CUPS setup
// chooses the printer.
class CupsPrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server_ = qEnvironmentVariable("TOVEL_TEST_CUPS_SERVER");
        out_ = qEnvironmentVariable("TOVEL_TEST_CUPS_OUT");
        if (server_.isEmpty())
            GTEST_SKIP() << "TOVEL_TEST_CUPS_SERVER is not set: run the tests through scripts/test";
        qputenv("HOME", home_.path().toUtf8());
        qunsetenv("PRINTER");
        qunsetenv("LPDEST");
    }
    void TearDown() override
    {
        for (const QString& queue : queues_)
            cups_admin(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue}, server_);
    }

    // A queue of this test's own, chosen through PRINTER so that the shared default stays.
    QString add_queue(const QString& device_uri)
    {
        const QString name = QStringLiteral("t%1_%2").arg(QCoreApplication::applicationPid()).arg(queues_.size());
        cups_admin(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"), device_uri,
                                               QStringLiteral("-m"), QStringLiteral("raw")}, server_);
        queues_ << name;
        qputenv("PRINTER", name.toUtf8());
        return name;
    }

    TempDir home_;
    QString server_, out_;
    QStringList queues_;
};

TEST_F(CupsPrinterTest, DefaultQueueReceivesThePiecesInOrderWithoutTheEmptyOnes)
{
    const QByteArray marker = QUuid::createUuid().toByteArray();
    const std::vector<QByteArray> pieces{QByteArray("\x1b@", 2), QByteArray(), marker, QByteArray("\n\0\xff", 3), QByteArray()};
    CupsPrinter(server_).print(QStringLiteral("test of raw data"), pieces);
    EXPECT_EQ(find_job_bytes(out_, marker), QByteArray("\x1b@", 2) + marker + QByteArray("\n\0\xff", 3));
}

TEST_F(CupsPrinterTest, AJobOfNothingButEmptyPiecesIsRefused)
{
    EXPECT_THROW(CupsPrinter(server_).print(QStringLiteral("test of raw data"), {QByteArray(), QByteArray()}), PrintError);
}

TEST_F(CupsPrinterTest, QueueOfItsOwnGetsTheJob)
{
    TempDir out;
    add_queue(QStringLiteral("capture://") + out.path());
    CupsPrinter(server_).print(QStringLiteral("test of raw data"), {QByteArray("receipt")});
    const QStringList jobs = QDir(out.path()).entryList({QStringLiteral("*.bin")}, QDir::Files);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(out.read(jobs.front()), QByteArray("receipt"));
}

// Each way the queue can fail the job; afterwards no job of ours may wait to print later.
TEST_F(CupsPrinterTest, FailuresThrowAndLeaveNoJobBehind)
{
    struct Case {
        const char* name;
        QString device;          // capture://exit/<code> fakes the backend's exit status
        QStringList then;        // a CUPS command run on the new queue
    };
    TempDir out;
    const QString capture = QStringLiteral("capture://") + out.path();
    const Case cases[] = {
        {"rejecting jobs", capture, {QStringLiteral("cupsreject")}},
        {"paused printer", capture, {QStringLiteral("cupsdisable")}},
        {"backend failed", QStringLiteral("capture://exit/1"), {}},
        {"backend held the job", QStringLiteral("capture://exit/3"), {}},
        {"backend stopped the queue", QStringLiteral("capture://exit/4"), {}},
        {"backend cancelled the job", QStringLiteral("capture://exit/5"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString queue = add_queue(c.device);
        if (!c.then.isEmpty())
            cups_admin(c.then.front(), {queue}, server_);
        EXPECT_THROW(CupsPrinter(server_, 10s).print(QStringLiteral("test of raw data"), {QByteArray("receipt")}), PrintError);
        QProcess lpstat;
        lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-h"), server_, QStringLiteral("-o"), queue});
        ASSERT_TRUE(lpstat.waitForFinished(10000));
        EXPECT_EQ(lpstat.readAllStandardOutput(), QByteArray()) << "a job still waits on " << queue.toStdString();
    }
    EXPECT_TRUE(QDir(out.path()).entryList({QStringLiteral("*.bin")}, QDir::Files).isEmpty());
}

TEST_F(CupsPrinterTest, ServerThatIsDownIsNamedAsSuch)
{
    TempDir nowhere;
    try {
        CupsPrinter(nowhere.path(QStringLiteral("cups.sock"))).print(QStringLiteral("test of raw data"), {QByteArray("x")});
        FAIL() << "printed without a server";
    } catch (const PrintError& e) {
        EXPECT_NE(std::string(e.what()).find("Cannot reach the print server"), std::string::npos) << e.what();
    }
}

// A second private server, started by the project's script without any queue.
TEST_F(CupsPrinterTest, ServerWithoutDefaultPrinter)
{
    TempDir root;
    const QString script = qEnvironmentVariable("TOVEL_SOURCE_DIR") + QStringLiteral("/scripts/cups-capture-server");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CUPS_T"), root.path());
    env.insert(QStringLiteral("CUPS_QUEUE"), QString());
    const auto run = [&](const QString& what) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QStringLiteral("bash"), {script, what});
        const bool ok = process.waitForFinished(20000) && process.exitCode() == 0;
        if (!ok)
            ADD_FAILURE() << what.toStdString() << ": " << process.readAllStandardError().toStdString();
        return ok;
    };
    ASSERT_TRUE(run(QStringLiteral("start")));
    try {
        CupsPrinter(root.path(QStringLiteral("cups.sock"))).print(QStringLiteral("test of raw data"), {QByteArray("x")});
        ADD_FAILURE() << "printed without a default printer";
    } catch (const PrintError& e) {
        EXPECT_NE(std::string(e.what()).find("No default printer"), std::string::npos) << e.what();
    }
    run(QStringLiteral("stop"));
}

TEST(DeviceFilePrinter, WritesThePiecesToTheDevice)
{
    TempDir dir;
    DeviceFilePrinter(dir.path(QStringLiteral("lp0"))).print(QStringLiteral("test of raw data"), {QByteArray("ab"), QByteArray(), QByteArray("c")});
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

} // namespace
} // namespace tovel::platform
