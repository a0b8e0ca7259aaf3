// The invoice list pages past cancelled bills on either store: through the gap list the SQLite
// store keeps, by stepping on a server, which keeps none.

#include "core/bill_store.h"
#include "core/row_pages.h"
#include "core/schema.h"
#include "support/test_stores.h"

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
}

INSTANTIATE_TEST_SUITE_P(, InvoiceListStores, ::testing::ValuesIn(testing::both_stores), testing::store_kind_name);

} // namespace
} // namespace tovel
