// The reader thread: only the newest request counts, a stale query is stopped in its middle,
// and a failure of the newest one is told.

#include "core/background_reader.h"
#include "core/schema.h"
#include "support/temp_dir.h"

#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <vector>

namespace tovel {
namespace {

// Runs for minutes unless it is stopped.
constexpr const char* endless =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000000000) SELECT count(*) FROM n";

class Reader : public ::testing::Test {
protected:
    Reader()
    {
        Database db(path);
        create_schema(db);
        db.exec("INSERT INTO bill(bill_no) VALUES ('GQP0000001')");
    }

    void note(const std::string& event)
    {
        std::lock_guard lock(mutex);
        events.push_back(event);
    }

    // The events once there are `n` of them, or after ten seconds.
    std::vector<std::string> events_when(std::size_t n)
    {
        for (int waits = 0; waits < 1000; ++waits) {
            {
                std::lock_guard lock(mutex);
                if (events.size() >= n)
                    return events;
            }
            QThread::msleep(10);
        }
        std::lock_guard lock(mutex);
        return events;
    }

    // A job that notes its start and then runs the endless query.
    BackgroundReader::Job endless_job()
    {
        return [this](Database& db, std::uint64_t) {
            note("endless started");
            db.prepare(endless).step();
            note("endless ended");
        };
    }

    BackgroundReader::Job count_job()
    {
        return [this](Database& db, std::uint64_t) {
            Statement st = db.prepare("SELECT count(*) FROM bill");
            st.step();
            note("count " + std::to_string(st.integer(0)));
        };
    }

    testing::TempDir dir;
    QString path = dir.path("store.db");
    std::mutex mutex;
    std::vector<std::string> events;
    BackgroundReader reader{StoreAddress{path, {}}, [this](std::uint64_t, const std::string& reason) {
                                note("failed: " + reason.substr(0, reason.find(" (")));
                            }};
};

TEST_F(Reader, AStaleQueryIsStoppedInItsMiddleAndItsEndIsNotTold)
{
    for (const bool dropped : {false, true}) {
        events.clear();
        const std::uint64_t first = reader.run(endless_job());
        ASSERT_EQ(events_when(1), std::vector<std::string>{"endless started"});
        if (dropped)
            reader.drop();
        const std::uint64_t second = reader.run(count_job());
        EXPECT_EQ(events_when(2), (std::vector<std::string>{"endless started", "count 1"})) << dropped;
        EXPECT_FALSE(reader.current(first));
        EXPECT_TRUE(reader.current(second));
    }
}

TEST_F(Reader, AWaitingRequestIsReplacedByANewerOne)
{
    reader.run(endless_job());
    ASSERT_EQ(events_when(1).size(), 1u);
    reader.run([this](Database&, std::uint64_t) { note("replaced, yet ran"); });
    reader.run(count_job());
    EXPECT_EQ(events_when(2), (std::vector<std::string>{"endless started", "count 1"}));
}

TEST_F(Reader, TheNewestRequestsFailureIsToldAndTheNextOneWorks)
{
    const std::uint64_t bad = reader.run([](Database& db, std::uint64_t) { db.prepare("SELECT * FROM nowhere"); });
    EXPECT_TRUE(reader.current(bad));
    ASSERT_EQ(events_when(1).size(), 1u);
    EXPECT_NE(events[0].find("no such table: nowhere"), std::string::npos) << events[0];
    reader.run(count_job());
    EXPECT_EQ(events_when(2).back(), "count 1");
}

TEST(BackgroundReaderEnd, DestroyedWhileAQueryRunsStopsItAtOnce)
{
    testing::TempDir dir;
    {
        Database db(dir.path("store.db"));
        create_schema(db);
    }
    std::atomic<bool> started = false;
    QElapsedTimer t;
    {
        BackgroundReader reader(StoreAddress{dir.path("store.db"), {}}, [](std::uint64_t, const std::string&) {});
        reader.run([&](Database& db, std::uint64_t) {
            started = true;
            db.prepare(endless).step();
        });
        while (!started)
            QThread::msleep(1);
        t.start();
    }
    EXPECT_LT(t.elapsed(), 5000);
}

} // namespace
} // namespace tovel
