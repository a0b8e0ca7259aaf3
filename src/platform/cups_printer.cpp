#include "platform/cups_printer.h"

#include <cups/cups.h>

#include <algorithm>
#include <memory>
#include <thread>

namespace tovel::platform {

namespace {

using namespace std::chrono_literals;

struct HttpClose {
    void operator()(http_t* http) const { httpClose(http); }
};
struct DestFree {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
struct IppFree {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using Http = std::unique_ptr<http_t, HttpClose>;
using Ipp = std::unique_ptr<ipp_t, IppFree>;

[[noreturn]] void fail(const QString& what)
{
    throw PrintError(what.toStdString());
}

QString cups_error()
{
    return QString::fromUtf8(cupsLastErrorString());
}

// One attribute of a job or a printer, asked by URI; -1 when the server gives no answer.
int query_enum(http_t* http, ipp_op_t op, const char* uri_name, const QByteArray& uri, const char* attribute)
{
    ipp_t* request = ippNewRequest(op);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, uri_name, nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, attribute);
    Ipp response(cupsDoRequest(http, request, "/"));
    if (!response)
        return -1;
    ipp_attribute_t* found = ippFindAttribute(response.get(), attribute, IPP_TAG_ENUM);
    return found ? ippGetInteger(found, 0) : -1;
}

QString job_state_failure(int state)
{
    switch (state) {
    case IPP_JSTATE_HELD:
        return QStringLiteral("The print job is held.");
    case IPP_JSTATE_STOPPED:
        return QStringLiteral("The print job is stopped.");
    case IPP_JSTATE_CANCELED:
        return QStringLiteral("The print job was cancelled.");
    case IPP_JSTATE_ABORTED:
        return QStringLiteral("The print job was aborted.");
    default:
        return {};
    }
}

// Polls until the job completes. The scheduler keeps a job pending on a paused printer, so the
// printer's state is asked as well.
void wait_for_completion(http_t* http, const char* printer, int job_id, std::chrono::milliseconds limit)
{
    const QByteArray job_uri = "ipp://localhost/jobs/" + QByteArray::number(job_id);
    const QByteArray printer_uri = "ipp://localhost/printers/" + QByteArray(printer);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    auto pause = 10ms;
    for (;;) {
        const int state = query_enum(http, IPP_OP_GET_JOB_ATTRIBUTES, "job-uri", job_uri, "job-state");
        if (state == IPP_JSTATE_COMPLETED)
            return;
        if (state < 0)
            fail(QStringLiteral("The print server gave no state for job %1: %2").arg(job_id).arg(cups_error()));
        if (const QString why = job_state_failure(state); !why.isEmpty())
            fail(why);
        if (query_enum(http, IPP_OP_GET_PRINTER_ATTRIBUTES, "printer-uri", printer_uri, "printer-state")
            == IPP_PSTATE_STOPPED)
            fail(QStringLiteral("The printer %1 is paused.").arg(QString::fromUtf8(printer)));
        if (std::chrono::steady_clock::now() >= deadline)
            fail(QStringLiteral("The print job did not finish within %1 s.").arg(limit.count() / 1000.0));
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(200));
    }
}

void send_document(http_t* http, const char* printer, int job_id, const QString& title, const QByteArray& format,
                   const std::vector<QByteArray>& pieces)
{
    const QByteArray doc_name = title.toUtf8();
    if (cupsStartDocument(http, printer, job_id, doc_name.constData(), format.constData(), 1) != HTTP_STATUS_CONTINUE)
        fail(QStringLiteral("The print server refused the document: %1").arg(cups_error()));
    for (const QByteArray& piece : pieces) {
        // A zero-length write would end the upload early.
        if (piece.isEmpty())
            continue;
        if (cupsWriteRequestData(http, piece.constData(), static_cast<size_t>(piece.size())) != HTTP_STATUS_CONTINUE)
            fail(QStringLiteral("Sending the print job failed: %1").arg(cups_error()));
    }
    if (cupsFinishDocument(http, printer) > IPP_STATUS_OK_CONFLICTING)
        fail(QStringLiteral("The print server did not accept the job: %1").arg(cups_error()));
}

Http connect_to(const QByteArray& server, int msec)
{
    return Http(httpConnect2(server.constData(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, msec, nullptr));
}

enum class Fate { Unknown, Printed, Gone };

// What became of a job the server stopped answering about; one not yet printed is cancelled.
Fate fate_of(http_t* http, int job_id, const QByteArray& printer)
{
    const QByteArray job_uri = "ipp://localhost/jobs/" + QByteArray::number(job_id);
    const int state = query_enum(http, IPP_OP_GET_JOB_ATTRIBUTES, "job-uri", job_uri, "job-state");
    if (state < 0)
        return cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND ? Fate::Gone : Fate::Unknown;
    if (state == IPP_JSTATE_COMPLETED)
        return Fate::Printed;
    if (state == IPP_JSTATE_CANCELED || state == IPP_JSTATE_ABORTED)
        return Fate::Gone;
    return cupsCancelJob2(http, printer.constData(), job_id, 0) <= IPP_STATUS_OK_CONFLICTING ? Fate::Gone
                                                                                             : Fate::Unknown;
}

QByteArray joined(const std::vector<QByteArray>& pieces)
{
    QByteArray bytes;
    for (const QByteArray& piece : pieces)
        bytes += piece;
    return bytes;
}

const QString may_still_come_out = QStringLiteral(" The print server does not answer: the receipt may still come out.");

} // namespace

CupsPrinter::CupsPrinter(QString server, std::chrono::milliseconds wait, QByteArray queue, QByteArray format)
    : server_(std::move(server)), wait_(wait), queue_(std::move(queue)), format_(std::move(format))
{
}

CupsPrinter::~CupsPrinter()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (watcher_.joinable())
        watcher_.join();
}

std::size_t CupsPrinter::unsettled() const
{
    const std::lock_guard lock(mutex_);
    return unsettled_.size();
}

void CupsPrinter::settle(void* http)
{
    std::erase_if(unsettled_, [&](const Unsettled& job) {
        const Fate fate = fate_of(static_cast<http_t*>(http), job.id, job.printer);
        if (fate == Fate::Printed)
            came_out_.push_back(job.bytes);
        return fate != Fate::Unknown;
    });
}

void CupsPrinter::watch()
{
    const QByteArray server = server_.isEmpty() ? QByteArray(cupsServer()) : server_.toUtf8();
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        wake_.wait_for(lock, 250ms, [this] { return stopping_; });
        if (stopping_ || unsettled_.empty())
            continue;
        lock.unlock();
        Http http = connect_to(server, 1000);
        lock.lock();
        if (http)
            settle(http.get());
    }
}

void CupsPrinter::print(const QString& title, const std::vector<QByteArray>& pieces)
{
    // The scheduler refuses a document without data; say so before a job is made.
    if (std::all_of(pieces.begin(), pieces.end(), [](const QByteArray& piece) { return piece.isEmpty(); }))
        fail(QStringLiteral("Nothing to print."));
    // Connecting first tells a server that is down from one without a default printer.
    const QByteArray server = server_.isEmpty() ? QByteArray(cupsServer()) : server_.toUtf8();
    Http http = connect_to(server, 30000);
    const QByteArray bytes = joined(pieces);
    {
        const std::lock_guard lock(mutex_);
        if (http)
            settle(http.get());
        if (!unsettled_.empty())
            throw UnsettledPrintError(QStringLiteral("An earlier receipt is still with the print server.").toStdString()
                                      + may_still_come_out.toStdString());
        const bool printed_before = std::find(came_out_.begin(), came_out_.end(), bytes) != came_out_.end();
        came_out_.clear();
        // The receipt of the last failed print came out after all: it is not printed twice.
        if (printed_before)
            return;
    }
    if (!http)
        // errno is no guide here: httpConnect2 tries every address and closes what failed.
        fail(QStringLiteral("Cannot reach the print server %1 (is CUPS running?)").arg(QString::fromUtf8(server)));

    std::unique_ptr<cups_dest_t, DestFree> dest(
        cupsGetNamedDest(http.get(), queue_.isEmpty() ? nullptr : queue_.constData(), nullptr));
    if (!dest && queue_.isEmpty())
        fail(QStringLiteral("No default printer: %1").arg(cups_error()));
    if (!dest)
        fail(QStringLiteral("No printer %1: %2").arg(QString::fromUtf8(queue_), cups_error()));
    const char* printer = dest->name;

    const QByteArray job_title = title.toUtf8();
    const int job_id = cupsCreateJob(http.get(), printer, job_title.constData(), 0, nullptr);
    if (job_id <= 0)
        fail(QStringLiteral("The printer %1 refused the job: %2").arg(QString::fromUtf8(printer), cups_error()));

    try {
        send_document(http.get(), printer, job_id, title, format_, pieces);
        wait_for_completion(http.get(), printer, job_id, wait_);
    } catch (const PrintError& e) {
        if (cupsCancelJob2(http.get(), printer, job_id, 0) <= IPP_STATUS_OK_CONFLICTING)
            throw;
        const Fate fate = fate_of(http.get(), job_id, printer);
        if (fate == Fate::Printed)
            return;
        if (fate == Fate::Gone)
            throw;
        {
            const std::lock_guard lock(mutex_);
            unsettled_.push_back({job_id, QByteArray(printer), bytes});
            if (!watcher_.joinable())
                watcher_ = std::thread([this] { watch(); });
        }
        throw UnsettledPrintError(e.what() + may_still_come_out.toStdString());
    }
}

} // namespace tovel::platform
