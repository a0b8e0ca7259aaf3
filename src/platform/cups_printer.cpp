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
    case IPP_JSTATE_HELD: return QStringLiteral("The print job is held.");
    case IPP_JSTATE_STOPPED: return QStringLiteral("The print job is stopped.");
    case IPP_JSTATE_CANCELED: return QStringLiteral("The print job was cancelled.");
    case IPP_JSTATE_ABORTED: return QStringLiteral("The print job was aborted.");
    default: return {};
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
        if (query_enum(http, IPP_OP_GET_PRINTER_ATTRIBUTES, "printer-uri", printer_uri, "printer-state") == IPP_PSTATE_STOPPED)
            fail(QStringLiteral("The printer %1 is paused.").arg(QString::fromUtf8(printer)));
        if (std::chrono::steady_clock::now() >= deadline)
            fail(QStringLiteral("The print job did not finish within %1 s.").arg(limit.count() / 1000.0));
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(200));
    }
}

void send_document(http_t* http, const char* printer, int job_id, const QString& title,
                   const std::vector<QByteArray>& pieces)
{
    const QByteArray doc_name = title.toUtf8();
    if (cupsStartDocument(http, printer, job_id, doc_name.constData(), CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE)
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

} // namespace

CupsPrinter::CupsPrinter(QString server, std::chrono::milliseconds wait) : server_(std::move(server)), wait_(wait) {}

void CupsPrinter::print(const QString& title, const std::vector<QByteArray>& pieces)
{
    // The scheduler refuses a document without data; say so before a job is made.
    if (std::all_of(pieces.begin(), pieces.end(), [](const QByteArray& piece) { return piece.isEmpty(); }))
        fail(QStringLiteral("Nothing to print."));
    // Connecting first tells a server that is down from one without a default printer.
    const QByteArray server = server_.isEmpty() ? QByteArray(cupsServer()) : server_.toUtf8();
    Http http(httpConnect2(server.constData(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr));
    if (!http)
        // errno is no guide here: httpConnect2 tries every address and closes what failed.
        fail(QStringLiteral("Cannot reach the print server %1 (is CUPS running?)").arg(QString::fromUtf8(server)));

    std::unique_ptr<cups_dest_t, DestFree> dest(cupsGetNamedDest(http.get(), nullptr, nullptr));
    if (!dest)
        fail(QStringLiteral("No default printer: %1").arg(cups_error()));
    const char* printer = dest->name;

    const QByteArray job_title = title.toUtf8();
    const int job_id = cupsCreateJob(http.get(), printer, job_title.constData(), 0, nullptr);
    if (job_id <= 0)
        fail(QStringLiteral("The printer %1 refused the job: %2").arg(QString::fromUtf8(printer), cups_error()));

    try {
        send_document(http.get(), printer, job_id, title, pieces);
        wait_for_completion(http.get(), printer, job_id, wait_);
    } catch (const PrintError&) {
        cupsCancelJob2(http.get(), printer, job_id, 0);
        throw;
    }
}

} // namespace tovel::platform
