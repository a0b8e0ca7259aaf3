#pragma once

// The receipt archive and the raw receipt job. Every printed document (a bill, a credit note)
// is kept as <working folder>/docs/<document number>.txt: the byte stream of its first print,
// its pieces written one after the other. A reprint sends the archive again, line by line,
// as one raw job under the same title as the first print.

#include <QByteArray>
#include <QString>
#include <optional>
#include <stdexcept>
#include <vector>

namespace tovel {

class RawPrinter;

class ArchiveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The document name of every receipt job, first print and reprint.
extern const QString receipt_job_title;

// The archive folder of a working folder: <working_dir>/docs.
QString receipt_archive_dir(const QString& working_dir);

// <docs_dir>/<document_no>.txt for a bill or credit-note number (see document_series); nothing
// for any other text, so that no stored text can name a file outside the archive.
std::optional<QString> receipt_archive_path(const QString& docs_dir, const QString& document_no);

// Keeps the receipt of one document: its pieces concatenated, replacing an earlier archive of
// the same number in one step, the folder made when missing. Throws ArchiveError for a text
// that is no document number or when the file cannot be written.
void archive_receipt(const QString& docs_dir, const QString& document_no, const std::vector<QByteArray>& receipt);

// Sends `pieces` as one raw receipt job. Lets the printer's PrintError through.
void print_receipt(RawPrinter& printer, const std::vector<QByteArray>& pieces);

// The archive cut after every line feed, each line without the ASCII white space at its ends
// and followed by a line feed of its own, as two pieces.
std::vector<QByteArray> reprint_pieces(const QByteArray& archive);

enum class ReprintResult { Printed, NotFound, ReadFailed, PrintFailed };

struct ReprintOutcome {
    ReprintResult result;
    QString failure; // the reason, for the error log, when reading or printing failed
};

// Sends the archived receipt of one document as one job.
ReprintOutcome reprint_receipt(const QString& docs_dir, const QString& document_no, RawPrinter& printer);

} // namespace tovel
