// The trigram index must find what LIKE finds, in the same order, for every key it takes,
// whole or a part at a time, and stay in step with inserts, updates and deletes made through any statement.
// A server given the same rows and keys must find the same products in the same order, for the
// substring search and the prefix search alike.

#include "core/database.h"
#include "core/inventory_store.h"
#include "core/schema.h"
#include "support/test_stores.h"

#include <gtest/gtest.h>

#include <random>

namespace tovel {
namespace {

class ProductSearch : public ::testing::Test {
protected:
    ProductSearch() : db(":memory:")
    {
        create_schema(db);
        if (testing::test_server()) {
            server_store = std::make_unique<testing::TestStore>(testing::StoreKind::PostgreSQL);
            server = server_store->open();
            create_schema(*server);
        }
    }

    // Runs one write on the SQLite store and on the server's alike.
    template <typename Write>
    void on_both(Write write)
    {
        write(db);
        if (server)
            write(*server);
    }

    // Texts from a small alphabet with mixed case, blanks, quotes, wildcards and non-ASCII,
    // so that random keys hit often and every odd character is exercised.
    QString random_text(int max_length)
    {
        static const QString alphabet = QStringLiteral("aAbBsShHiIrRtT 0123\"'%_-\\\u00e9\u00c9K\u212a");
        std::uniform_int_distribution<int> length(0, max_length);
        std::uniform_int_distribution<int> pick(0, static_cast<int>(alphabet.size()) - 1);
        QString text;
        for (int i = length(rng); i > 0; --i)
            text += alphabet[pick(rng)];
        return text;
    }

    void write_product(std::int64_t id)
    {
        const QString name = random_text(12), brand = random_text(8), size = random_text(3);
        on_both([&](Database& store) {
            store
                .prepare("INSERT INTO inventory(product_id, product_name, product_brand, product_size)"
                         " VALUES (?, ?, ?, ?) ON CONFLICT DO NOTHING")
                .bind(1, id)
                .bind(2, name)
                .bind(3, brand)
                .bind(4, size)
                .run();
        });
    }

    // A key cut from a stored text with its ASCII case flipped at random, or a random text.
    QString random_key()
    {
        std::uniform_int_distribution<int> coin(0, 1);
        QString key = random_text(6);
        if (coin(rng)) {
            // A row picked by the test's own generator, so that a failing run can be run again.
            Statement count = db.prepare("SELECT COUNT(*) FROM inventory");
            count.step();
            std::uniform_int_distribution<std::int64_t> row(0, std::max<std::int64_t>(0, count.integer(0) - 1));
            Statement st = db.prepare("SELECT product_name FROM inventory ORDER BY product_id LIMIT 1 OFFSET ?");
            st.bind(1, row(rng));
            if (st.step()) {
                const QString name = st.text(0);
                std::uniform_int_distribution<int> from(0, std::max<int>(0, static_cast<int>(name.size()) - 3));
                key = name.mid(from(rng), 3 + coin(rng));
            }
        }
        for (QChar& c : key)
            if (c.unicode() < 0x80 && coin(rng))
                c = c.isUpper() ? c.toLower() : c.toUpper();
        return key;
    }

    // The search read a part at a time, each part the ids above the last one found, as the
    // browser grows its list.
    template <typename Search>
    std::vector<std::int64_t> in_parts(Search search, Database& store, const QString& key)
    {
        std::uniform_int_distribution<std::int64_t> size(1, 9);
        std::vector<std::int64_t> ids;
        for (;;) {
            const std::int64_t limit = size(rng);
            const std::vector<std::int64_t> part = search(
                store, key, ids.empty() ? std::nullopt : std::optional(ids.back()), limit);
            ids.insert(ids.end(), part.begin(), part.end());
            if (static_cast<std::int64_t>(part.size()) < limit)
                return ids;
        }
    }

    void expect_both_paths_agree(int keys)
    {
        for (int i = 0; i < keys; ++i) {
            const QString key = random_key();
            const std::vector<std::int64_t> like = search_product_ids_by_like(db, key);
            ASSERT_EQ(search_product_ids(db, key), like) << key.toStdString();
            ASSERT_EQ(in_parts(search_product_ids, db, key), like) << key.toStdString();
            ASSERT_EQ(in_parts(search_product_ids_by_like, db, key), like) << key.toStdString();
            // The prefix search's key is typed whole, so it is cut shorter here to match more often.
            const QString start = key.left(1 + i % 3);
            const std::vector<std::int64_t> begins = find_product_ids_by_prefix(db, start, 1000);
            if (!server)
                continue;
            ASSERT_EQ(search_product_ids(*server, key), like) << key.toStdString();
            ASSERT_EQ(in_parts(search_product_ids, *server, key), like) << key.toStdString();
            ASSERT_EQ(find_product_ids_by_prefix(*server, start, 1000), begins) << start.toStdString();
            ASSERT_EQ(
                find_product_ids_by_prefix(*server, start, 4),
                std::vector<std::int64_t>(begins.begin(), begins.begin() + std::min<std::size_t>(4, begins.size())))
                << start.toStdString();
        }
    }

    Database db;
    std::unique_ptr<testing::TestStore> server_store;
    std::unique_ptr<Database> server; // the same rows on the test server, when there is one
    std::mt19937 rng{17};
};

TEST_F(ProductSearch, IndexAndLikeAgreeOnRandomKeys)
{
    for (std::int64_t id = 1; id <= 300; ++id)
        write_product(id);
    expect_both_paths_agree(400);

    // Writes of every kind, made through plain statements, as an import or the forms make them.
    std::uniform_int_distribution<std::int64_t> any_id(1, 400);
    for (int i = 0; i < 200; ++i) {
        const std::int64_t id = any_id(rng);
        switch (i % 4) {
        case 0:
            write_product(id);
            break;
        case 1:
            on_both([&](Database& store) {
                store.prepare("DELETE FROM inventory WHERE product_id = ?").bind(1, id).run();
            });
            break;
        case 2: {
            const QString name = random_text(12), size = random_text(3);
            on_both([&](Database& store) {
                store.prepare("UPDATE inventory SET product_name = ?, product_size = ? WHERE product_id = ?")
                    .bind(1, name)
                    .bind(2, size)
                    .bind(3, id)
                    .run();
            });
            break;
        }
        default:
            on_both([&](Database& store) {
                // Each move takes a thousand of its own, so that no two moves meet on one id.
                store.prepare("UPDATE inventory SET product_id = ? WHERE product_id = ?")
                    .bind(1, id + 1000 * (i + 1))
                    .bind(2, id)
                    .run();
            });
        }
    }
    expect_both_paths_agree(400);
}

TEST_F(ProductSearch, KeysTheIndexCannotServeGoToLike)
{
    struct Case {
        const char* key;
        bool served;
    };
    const Case cases[] = {
        {"shi", true},  {"sh", false},  {"12345", false},        {"a12", true},
        {"50%", false}, {"s_t", false}, {"\u00e9t\u00e9", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(search_index_serves(QString::fromUtf8(c.key)), c.served) << c.key;
}

} // namespace
} // namespace tovel
