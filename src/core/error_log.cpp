#include "core/error_log.h"

#include "core/clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstdlib>
#include <cxxabi.h>
#include <execinfo.h>
#include <memory>

namespace tovel {

namespace {

// One backtrace_symbols line is "binary(mangled+0xoff) [0xaddr]"; it becomes
// "function+0xoff in binary [0xaddr]". Frames without an exported name (static functions,
// anonymous namespaces) keep the raw form, which addr2line can still place.
QString readable_frame(const char* symbol)
{
    const QString line = QString::fromLocal8Bit(symbol);
    const qsizetype open = line.indexOf(u'(');
    const qsizetype plus = line.indexOf(u'+', open);
    const qsizetype close = line.indexOf(u')', plus);
    if (open < 0 || plus <= open + 1 || close < 0)
        return line;
    const QByteArray mangled = line.mid(open + 1, plus - open - 1).toLocal8Bit();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled.constData(), nullptr, nullptr, &status),
                                                std::free);
    const QString function = status == 0 && name ? QString::fromLocal8Bit(name.get()) : QString::fromLocal8Bit(mangled);
    return function + line.mid(plus, close - plus) + " in " + line.left(open) + line.mid(close + 1);
}

// The calls that led to the record, newest first, without the logger's own frames.
[[gnu::noinline]] QStringList stack_trace(int skip)
{
    void* frames[64];
    const int count = backtrace(frames, 64);
    std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, count), std::free);
    QStringList lines;
    for (int i = skip; i < count; ++i)
        lines << QStringLiteral("  #%1 %2")
                     .arg(i - skip)
                     .arg(symbols ? readable_frame(symbols.get()[i]) : QStringLiteral("?"));
    return lines;
}

} // namespace

ErrorLog::ErrorLog(QString path, const Clock& clock) : path_(std::move(path)), clock_(clock)
{
    QDir().mkpath(QFileInfo(path_).absolutePath());
}

[[gnu::noinline]] void ErrorLog::error(const QString& message)
{
    // Frames 0 and 1 are stack_trace and this function.
    const QStringList trace = stack_trace(2);
    QString record = clock_.now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss,zzz")) + ":ERROR:" + message + '\n';
    record += "Stack trace (most recent call first):\n";
    for (const QString& line : trace)
        record += line + '\n';
    append(record);
}

void ErrorLog::warning(const QString& message)
{
    append(clock_.now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss,zzz")) + ":WARNING:" + message + '\n');
}

void ErrorLog::append(const QString& record)
{
    QFile file(path_);
    // A failing log must not turn a handled failure into a new one: the record is dropped.
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(record.toUtf8());
}

} // namespace tovel
