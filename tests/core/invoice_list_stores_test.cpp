// The invoice list pages past cancelled bills on either store: through the gap list the SQLite
// store keeps, by stepping on a server, which keeps none; its search works over a second
// connection on either.

#include "core/background_reader.h"
#include "core/bill_store.h"
#include "core/row_pages.h"
#include "core/schema.h"
#include "support/test_stores.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>

namespace tovel {
namespace {

class InvoiceListStores : public testing::BothStores {};

TEST_P(InvoiceListStores, PagesPastCancelledBills)
{
    testing::TestStore store(GetParam());
    std::unique_ptr<Database> db = store.open();
    create_schema(*db);
    for (int n = 1; n <= 300; ++n)
        db->prepare("INSERT INTO bill(bill_no, c_name) VALUES (?, 'Ravi')")
            .bind(1, QStringLiteral("GQP%1").arg(n, 7, 10, QLatin1Char('0')))
            .run();
    db->exec("DELETE FROM bill WHERE bill_no IN ('GQP0000002', 'GQP0000150', 'GQP0000151')");
    const std::unique_ptr<RowSource> list = invoice_list(*db);
    auto* table = dynamic_cast<TableSource*>(list.get());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->paging(), GetParam() == testing::StoreKind::SQLite ? TableSource::Paging::by_gap_list
                                                                        : TableSource::Paging::by_stepping);
    ASSERT_EQ(list->count(), 297);
    const std::vector<KeyedRow> rows = list->rows(147, 3);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].cells.value(0), "GQP0000149");
    EXPECT_EQ(rows[1].cells.value(0), "GQP0000152");
    EXPECT_EQ(list->rows(296, 5).size(), 1u);

    // In parts: the first rows read on their own, then the whole list; the same rows.
    const std::unique_ptr<RowSource> parts = invoice_list_in_parts(*db, 100);
    ASSERT_EQ(parts->count(), 100);
    while (!parts->complete())
        parts->grow(64);
    ASSERT_EQ(parts->count(), 297);
    const auto keys = [](const std::vector<KeyedRow>& rows) {
        std::vector<std::int64_t> out;
        for (const KeyedRow& row : rows)
            out.push_back(row.key);
        return out;
    };
    EXPECT_EQ(keys(parts->rows(0, 297)), keys(list->rows(0, 297)));
    EXPECT_EQ(parts->rows(98, 1).front().cells, list->rows(98, 1).front().cells);
}

// The search's matches are collected on a reader thread over a connection of its own.
TEST_P(InvoiceListStores, TheReaderThreadFindsWhatTheWindowsConnectionFinds)
{
    testing::TestStore store(GetParam());
    std::unique_ptr<Database> db = store.open();
    create_schema(*db);
    for (int n = 1; n <= 30; ++n)
        db->prepare("INSERT INTO bill(bill_no, c_num, c_name) VALUES (?, ?, ?)")
            .bind(1, QStringLiteral("GQP%1").arg(n, 7, 10, QLatin1Char('0')))
            .bind(2, QStringLiteral("98%1").arg(n % 4))
            .bind(3, n % 3 ? "Ravi" : "Asha")
            .run();
    std::promise<std::vector<std::int64_t>> found;
    BackgroundReader reader(store.address(), [&](std::uint64_t, const std::string& reason) {
        found.set_exception(std::make_exception_ptr(DbError(reason)));
    });
    reader.run([&](Database& own, std::uint64_t) { found.set_value(invoice_search_keys(own, "Ra")); });
    std::future<std::vector<std::int64_t>> keys = found.get_future();
    ASSERT_EQ(keys.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const std::vector<std::int64_t> here = invoice_search_keys(*db, "Ra");
    EXPECT_EQ(here.size(), 20u);
    EXPECT_EQ(keys.get(), here);
}

INSTANTIATE_TEST_SUITE_P(, InvoiceListStores, ::testing::ValuesIn(testing::both_stores), testing::store_kind_name);

} // namespace
} // namespace tovel
