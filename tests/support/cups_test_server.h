#pragma once

// The private CUPS server that scripts/test starts (TOVEL_TEST_CUPS_SERVER, a unix socket, with
// a raw default queue whose jobs land in TOVEL_TEST_CUPS_OUT as <job-id>.bin), and the queues
// and servers a test makes for its failures.

#include "support/temp_dir.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace tovel::testing {

// The jobs a capture://<dir> queue wrote into `dir`, oldest first, taken out of it so that the
// next call sees only the later ones.
std::vector<QByteArray> take_captured_jobs(const QString& dir);

class CupsTestServer {
public:
    // Skips nothing itself: check available() and GTEST_SKIP when it is false. Gives the test a
    // private HOME and unsets PRINTER and LPDEST, so that nothing of the machine's own CUPS
    // setup picks the printer.
    CupsTestServer();
    ~CupsTestServer(); // removes the queues the test made

    bool available() const { return !server_.isEmpty(); }
    static const char* skip_reason() { return "TOVEL_TEST_CUPS_SERVER is not set: run the tests through scripts/test"; }

    QString server() const { return server_; }
    QString out_dir() const { return out_; }

    // A raw queue of the test's own with that device URI (capture://<dir>, or capture://exit/<n>
    // to fake a backend exit status), made the test's printer through PRINTER so that the
    // shared default stays as it is. Returns its name.
    QString add_queue(const QString& device_uri);
    // Runs a CUPS command (cupsreject, cupsdisable, lpadmin ...) against the server with `args`;
    // returns its exit status.
    int run(const QString& program, QStringList args) const;
    // The bytes of the job in out_dir() that contains `marker` (empty when none does).
    QByteArray job_containing(const QByteArray& marker) const;
    // True while no job waits on `queue`.
    bool queue_is_empty(const QString& queue) const;

private:
    TempDir home_;
    QString server_, out_;
    QStringList queues_;
};

// A second private server without any queue, so without a default printer.
class QueuelessCupsServer {
public:
    QueuelessCupsServer(); // started: check started()
    ~QueuelessCupsServer();
    bool started() const { return started_; }
    QString socket() const { return root_.path(QStringLiteral("cups.sock")); }

private:
    bool script(const QString& command);
    TempDir root_;
    bool started_ = false;
};

// A private server of the test's own whose default queue takes 3 s over every job
// (capture://slow/), so that the test can stop it in the middle of a job and start it again.
class SlowCupsServer {
public:
    SlowCupsServer(); // started: check started()
    ~SlowCupsServer();
    bool started() const { return started_; }
    bool start() { return script(QStringLiteral("start")); }
    bool stop() { return script(QStringLiteral("stop")); }
    QString socket() const { return root_.path(QStringLiteral("cups.sock")); }
    // The jobs that came out, as <job-id>.bin.
    QStringList printed() const;

private:
    bool script(const QString& command);
    TempDir root_;
    bool started_ = false;
};

} // namespace tovel::testing
