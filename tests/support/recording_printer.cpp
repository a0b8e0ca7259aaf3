#include "support/recording_printer.h"

namespace tovel::testing {

QByteArray RecordingPrinter::Job::bytes() const
{
    QByteArray all;
    for (const QByteArray& piece : pieces)
        all += piece;
    return all;
}

void RecordingPrinter::print(const QString& title, const std::vector<QByteArray>& pieces)
{
    if (on_print)
        on_print();
    if (fail && unsettled)
        throw UnsettledPrintError(*fail);
    if (fail)
        throw PrintError(*fail);
    jobs.push_back({title, pieces});
}

QStringList RecordingPrinter::titles() const
{
    QStringList all;
    for (const Job& job : jobs)
        all << job.title;
    return all;
}

} // namespace tovel::testing
