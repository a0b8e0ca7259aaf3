#pragma once

// Printing an archived receipt again: the archive ./docs/<bill number>.txt holds the byte
// stream of the first print, which is sent again line by line as one raw job.

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace tovel {

class RawPrinter;

// <docs_dir>/<bill_no>.txt for a bill number made of "GQP" and digits; nothing for any other
// text, so that no stored text can name a file outside the archive.
std::optional<QString> receipt_archive_path(const QString& docs_dir, const QString& bill_no);

// The archive cut after every line feed, each line without the ASCII white space at its ends
// and followed by a line feed of its own, as two pieces.
std::vector<QByteArray> reprint_pieces(const QByteArray& archive);

enum class ReprintResult { Printed, NotFound, ReadFailed, PrintFailed };

struct ReprintOutcome {
    ReprintResult result;
    QString failure; // the reason, for the error log, when reading or printing failed
};

// Sends the archived receipt of one bill as one job.
ReprintOutcome reprint_receipt(const QString& docs_dir, const QString& bill_no, RawPrinter& printer);

} // namespace tovel
