#include "support/store_files.h"

#include "core/database.h"
#include "core/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace tovel::testing {

namespace {

void add_bills(Database& db, int first, int count)
{
    Transaction tx(db);
    Statement insert = db.prepare(
        "INSERT INTO bill(bill_no, date, e_id, c_num, c_name, c_mail, bill_details, total, net_total, payment_method, "
        "payment_status) VALUES (?, '05-03-2024 14:07:09', 2, '9876543210', ?, 'a@b.in', 'ID-1: 2', ?, ?, "
        "'Cash: 10.0', 'Success')");
    for (int i = first; i < first + count; ++i) {
        insert.reset();
        insert.bind(1, QStringLiteral("GQP%1").arg(i, 7, 10, QLatin1Char('0')))
            .bind(2, QStringLiteral("Customer %1 with a name long enough to fill pages").arg(i))
            .bind(3, 100.0 + i)
            .bind(4, 90.0 + i)
            .run();
    }
    tx.commit();
}

QByteArray read_all(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

void write_all(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace

void make_store_with_bills(const QString& path, int bills)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    Database db(path);
    create_schema(db);
    add_bills(db, 1, bills);
    db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
}

void damage_middle_page(const QString& path)
{
    QByteArray bytes = read_all(path);
    const int page = 4096;
    const qsizetype middle = (bytes.size() / page / 2) * page;
    for (qsizetype i = 0; i < page; ++i)
        bytes[middle + i] = static_cast<char>((i * 37 + 11) & 0xff);
    write_all(path, bytes);
}

void put_stale_wal_beside(const QString& path, int bills)
{
    const QByteArray older = read_all(path);
    {
        Database db(path);
        add_bills(db, 100000, bills);
        db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
        // The next changes stay in the -wal: no checkpoint, and the -wal is copied before the
        // connection closes (which would fold it into the file).
        db.exec("PRAGMA wal_autocheckpoint=0");
        add_bills(db, 200000, 10);
        QFile::remove(path + QStringLiteral("-wal.kept"));
        if (!QFile::copy(path + QStringLiteral("-wal"), path + QStringLiteral("-wal.kept")))
            throw std::runtime_error("cannot copy the -wal");
    }
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    QFile::rename(path + QStringLiteral("-wal.kept"), path + QStringLiteral("-wal"));
    write_all(path, older);
}

} // namespace tovel::testing
