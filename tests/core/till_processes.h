#pragma once

// What the tests of several tills saving at once share: a store of products with a large
// stock, and tills as processes of their own that write what they saved to a report file.

#include "core/database.h"
#include "core/schema.h"

#include <QFile>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tovel::testing {

// Makes the store's tables and the products 1 .. `products`, each `stock` units.
inline void stock_store(const StoreAddress& store, int products, qint64 stock)
{
    Database db(store);
    create_schema(db);
    for (int id = 1; id <= products; ++id)
        db.prepare("INSERT INTO inventory(product_id, product_name, product_stock) VALUES (?, 'Item', ?)")
            .bind(1, id)
            .bind(2, std::int64_t(stock))
            .run();
}

// In a forked child: runs `work` with `report` open for writing and ends the process, with 0
// when the work is done, 1 (after writing "failed: <why>") when it threw, 2 when the report
// cannot be made.
[[noreturn]] inline void run_till_process(const QString& report, const std::function<void(QFile&)>& work)
{
    QFile out(report);
    if (!out.open(QIODevice::WriteOnly))
        _exit(2);
    try {
        work(out);
    } catch (const std::exception& e) {
        out.write(QByteArray("failed: ") + e.what() + '\n');
        out.close();
        _exit(1);
    }
    out.close();
    _exit(0);
}

// Waits for every till; the number of them that did not finish their work.
inline int failed_tills(const std::vector<pid_t>& children)
{
    int failed = 0;
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        failed += !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    return failed;
}

} // namespace tovel::testing
