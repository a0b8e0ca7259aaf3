#include "core/receipt_reprint.h"

#include "core/raw_printer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <exception>

namespace tovel {

namespace {

// The document name the counter gives its receipt jobs.
const QString job_title = QStringLiteral("test of raw data");

bool is_bill_number(const QString& bill_no)
{
    if (bill_no.size() <= 3 || !bill_no.startsWith(QLatin1String("GQP")))
        return false;
    for (qsizetype i = 3; i < bill_no.size(); ++i)
        if (bill_no[i] < u'0' || bill_no[i] > u'9')
            return false;
    return true;
}

bool is_ascii_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

std::optional<QString> receipt_archive_path(const QString& docs_dir, const QString& bill_no)
{
    if (!is_bill_number(bill_no))
        return std::nullopt;
    return QDir(docs_dir).filePath(bill_no + QStringLiteral(".txt"));
}

std::vector<QByteArray> reprint_pieces(const QByteArray& archive)
{
    std::vector<QByteArray> pieces;
    qsizetype start = 0;
    while (start < archive.size()) {
        qsizetype end = archive.indexOf('\n', start);
        end = end < 0 ? archive.size() : end + 1;
        qsizetype first = start, last = end;
        while (first < last && is_ascii_space(archive[first]))
            ++first;
        while (last > first && is_ascii_space(archive[last - 1]))
            --last;
        pieces.push_back(archive.mid(first, last - first));
        pieces.emplace_back(1, '\n');
        start = end;
    }
    return pieces;
}

ReprintOutcome reprint_receipt(const QString& docs_dir, const QString& bill_no, RawPrinter& printer)
{
    const auto path = receipt_archive_path(docs_dir, bill_no);
    if (!path || !QFileInfo(*path).isFile())
        return {ReprintResult::NotFound, {}};
    QFile file(*path);
    const auto read_failed = [&] {
        return ReprintOutcome{ReprintResult::ReadFailed,
                              QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(*path), file.errorString())};
    };
    if (!file.open(QIODevice::ReadOnly))
        return read_failed();
    const QByteArray archive = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return read_failed();
    try {
        printer.print(job_title, reprint_pieces(archive));
    } catch (const std::exception& failure) {
        return {ReprintResult::PrintFailed, QString::fromUtf8(failure.what())};
    }
    return {ReprintResult::Printed, {}};
}

} // namespace tovel
