#include "core/receipt_archive.h"

#include "core/atomic_file.h"
#include "core/document_numbers.h"
#include "core/raw_printer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <exception>

namespace tovel {

const QString receipt_job_title = QStringLiteral("test of raw data");

namespace {

bool is_ascii_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

QString receipt_archive_dir(const QString& working_dir)
{
    return QDir(working_dir).filePath(QStringLiteral("docs"));
}

std::optional<QString> receipt_archive_path(const QString& docs_dir, const QString& document_no)
{
    if (!document_series(document_no))
        return std::nullopt;
    return QDir(docs_dir).filePath(document_no + QStringLiteral(".txt"));
}

void archive_receipt(const QString& docs_dir, const QString& document_no, const std::vector<QByteArray>& receipt)
{
    const auto path = receipt_archive_path(docs_dir, document_no);
    if (!path)
        throw ArchiveError("Cannot archive a receipt under \"" + document_no.toStdString()
                           + "\": it is no bill or credit-note number.");
    QByteArray bytes;
    for (const QByteArray& piece : receipt)
        bytes += piece;
    QDir().mkpath(docs_dir); // a folder that cannot be made fails the write, with its reason
    QString error;
    if (!write_file_atomically(*path, bytes, &error))
        throw ArchiveError("Cannot write the receipt archive " + path->toStdString() + ": " + error.toStdString());
}

void print_receipt(RawPrinter& printer, const std::vector<QByteArray>& pieces)
{
    printer.print(receipt_job_title, pieces);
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

ReprintOutcome reprint_receipt(const QString& docs_dir, const QString& document_no, RawPrinter& printer)
{
    const auto path = receipt_archive_path(docs_dir, document_no);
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
        print_receipt(printer, reprint_pieces(archive));
    } catch (const std::exception& failure) {
        return {ReprintResult::PrintFailed, QString::fromUtf8(failure.what())};
    }
    return {ReprintResult::Printed, {}};
}

} // namespace tovel
