#include "support/cups_test_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <algorithm>

namespace tovel::testing {

namespace {

// scripts/cups-capture-server start|stop for a private server under `root`, without the
// shared default queue.
bool capture_script(const QString& root, const QString& command)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CUPS_T"), root);
    env.insert(QStringLiteral("CUPS_QUEUE"), QString());
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral("bash"),
                  {qEnvironmentVariable("TOVEL_SOURCE_DIR") + QStringLiteral("/scripts/cups-capture-server"), command});
    return process.waitForFinished(20000) && process.exitCode() == 0;
}

} // namespace

CupsTestServer::CupsTestServer()
    : server_(qEnvironmentVariable("TOVEL_TEST_CUPS_SERVER")), out_(qEnvironmentVariable("TOVEL_TEST_CUPS_OUT"))
{
    qputenv("HOME", home_.path().toUtf8());
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
}

CupsTestServer::~CupsTestServer()
{
    for (const QString& queue : queues_)
        run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue});
    qunsetenv("PRINTER");
}

int CupsTestServer::run(const QString& program, QStringList args) const
{
    args.prepend(server_);
    args.prepend(QStringLiteral("-h"));
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(10000))
        return -1;
    return process.exitCode();
}

QString CupsTestServer::add_queue(const QString& device_uri)
{
    const QString name = QStringLiteral("t%1_%2").arg(QCoreApplication::applicationPid()).arg(queues_.size());
    if (run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                                        device_uri, QStringLiteral("-m"), QStringLiteral("raw")})
        != 0)
        return {};
    queues_ << name;
    qputenv("PRINTER", name.toUtf8());
    return name;
}

std::vector<QByteArray> take_captured_jobs(const QString& dir)
{
    QDir folder(dir);
    QStringList names = folder.entryList({QStringLiteral("*.bin")}, QDir::Files);
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.section(u'.', 0, 0).toLongLong() < b.section(u'.', 0, 0).toLongLong();
    });
    std::vector<QByteArray> found;
    for (const QString& name : names) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            found.push_back(file.readAll());
        folder.remove(name);
    }
    return found;
}

QByteArray CupsTestServer::job_containing(const QByteArray& marker) const
{
    for (const QString& name : QDir(out_).entryList({QStringLiteral("*.bin")}, QDir::Files)) {
        QFile file(out_ + u'/' + name);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            if (bytes.contains(marker))
                return bytes;
        }
    }
    return {};
}

bool CupsTestServer::queue_is_empty(const QString& queue) const
{
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-h"), server_, QStringLiteral("-o"), queue});
    return lpstat.waitForFinished(10000) && lpstat.readAllStandardOutput().isEmpty();
}

QueuelessCupsServer::QueuelessCupsServer()
{
    started_ = script(QStringLiteral("start"));
}

QueuelessCupsServer::~QueuelessCupsServer()
{
    script(QStringLiteral("stop"));
}

SlowCupsServer::SlowCupsServer()
{
    started_ = script(QStringLiteral("start"));
    const QString sock = socket();
    QProcess lpadmin;
    lpadmin.start(QStringLiteral("lpadmin"),
                  {QStringLiteral("-h"), sock, QStringLiteral("-p"), QStringLiteral("slow"), QStringLiteral("-E"),
                   QStringLiteral("-v"), QStringLiteral("capture://slow/") + root_.path(QStringLiteral("out")),
                   QStringLiteral("-m"), QStringLiteral("raw")});
    started_ = started_ && lpadmin.waitForFinished(10000) && lpadmin.exitCode() == 0;
    lpadmin.start(QStringLiteral("lpadmin"),
                  {QStringLiteral("-h"), sock, QStringLiteral("-d"), QStringLiteral("slow")});
    started_ = started_ && lpadmin.waitForFinished(10000) && lpadmin.exitCode() == 0;
}

SlowCupsServer::~SlowCupsServer()
{
    stop();
}

QStringList SlowCupsServer::printed() const
{
    return QDir(root_.path(QStringLiteral("out"))).entryList({QStringLiteral("*.bin")}, QDir::Files);
}

bool SlowCupsServer::script(const QString& command)
{
    return capture_script(root_.path(), command);
}

bool QueuelessCupsServer::script(const QString& command)
{
    return capture_script(root_.path(), command);
}

} // namespace tovel::testing
