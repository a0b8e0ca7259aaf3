// A till whose connection to the server is cut just after its COMMIT went through, before the
// answer came back: the save fails at the till although the server stored the bill. The till
// keeps the bill and prints again, as the billing window does; the bill is stored once.

#include "core/bill_codecs.h"
#include "core/bill_saving.h"
#include "core/database.h"
#include "core/schema.h"
#include "open_bill_fixture.h"
#include "support/temp_dir.h"
#include "support/test_stores.h"

#include <QRegularExpression>
#include <atomic>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tovel {
namespace {

// The PostgreSQL socket of a folder of its own that passes every connection through to the
// server's socket, except that once told to it lets the next COMMIT through, waits for the
// server's answer and then drops the connection instead of passing the answer on.
class AnswerDroppingProxy {
public:
    AnswerDroppingProxy(const QString& server_socket, const QString& port) : server_socket_(server_socket.toStdString())
    {
        listener_ = socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un at = address(dir_.path(".s.PGSQL." + port).toStdString());
        if (bind(listener_, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0 || listen(listener_, 8) != 0)
            throw std::runtime_error("cannot listen at " + dir_.path().toStdString());
        thread_ = std::thread([this] { pass(); });
    }
    ~AnswerDroppingProxy()
    {
        stop_ = true;
        thread_.join();
        for (const Pair& p : pairs_) {
            close(p.till);
            close(p.server);
        }
        close(listener_);
    }
    QString folder() const { return dir_.path(); }
    void drop_next_commit_answer() { armed_ = true; }
    int answers_dropped() const { return dropped_; }

private:
    struct Pair {
        int till, server;
        bool dropping = false;
    };

    static sockaddr_un address(const std::string& path)
    {
        sockaddr_un at{};
        at.sun_family = AF_UNIX;
        path.copy(at.sun_path, sizeof at.sun_path - 1);
        return at;
    }

    void pass()
    {
        // The text of a COMMIT with its terminating zero, sent as a simple query or parsed.
        static const std::string commit("COMMIT\0", 7);
        while (!stop_) {
            std::vector<pollfd> fds{{listener_, POLLIN, 0}};
            for (const Pair& p : pairs_) {
                fds.push_back({p.till, POLLIN, 0});
                fds.push_back({p.server, POLLIN, 0});
            }
            if (poll(fds.data(), fds.size(), 50) <= 0)
                continue;
            for (std::size_t i = 0; i < pairs_.size(); ++i) {
                Pair& p = pairs_[i];
                const short from_till = fds[1 + 2 * i].revents, from_server = fds[2 + 2 * i].revents;
                bool closed = false;
                char buffer[65536];
                if (from_till & (POLLIN | POLLHUP)) {
                    const ssize_t n = read(p.till, buffer, sizeof buffer);
                    closed = n <= 0;
                    if (!closed) {
                        if (armed_ && std::string_view(buffer, n).find(commit) != std::string_view::npos) {
                            armed_ = false;
                            p.dropping = true;
                        }
                        closed = write(p.server, buffer, n) != n;
                    }
                }
                if (!closed && (from_server & (POLLIN | POLLHUP))) {
                    const ssize_t n = read(p.server, buffer, sizeof buffer);
                    closed = n <= 0 || p.dropping || write(p.till, buffer, n) != n;
                    if (n > 0 && p.dropping)
                        ++dropped_;
                }
                if (closed) {
                    close(p.till);
                    close(p.server);
                    p.till = -1;
                }
            }
            std::erase_if(pairs_, [](const Pair& p) { return p.till < 0; });
            if (fds[0].revents & POLLIN)
                accept_one();
        }
    }

    void accept_one()
    {
        const int till = accept(listener_, nullptr, nullptr);
        const int server = socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un at = address(server_socket_);
        if (connect(server, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0) {
            close(till);
            close(server);
            return;
        }
        pairs_.push_back({till, server});
    }

    testing::TempDir dir_;
    std::string server_socket_;
    int listener_ = -1;
    std::vector<Pair> pairs_;
    std::thread thread_;
    std::atomic<bool> stop_ = false, armed_ = false;
    std::atomic<int> dropped_ = 0;
};

QString setting(const QString& conninfo, const char* key)
{
    const QRegularExpressionMatch m = QRegularExpression(QString::fromLatin1(key) + R"(=(\S+))").match(conninfo);
    return m.captured(1);
}

class BillLostAnswer : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testing::test_server())
            GTEST_SKIP() << testing::no_test_server;
        store_ = std::make_unique<testing::TestStore>(testing::StoreKind::PostgreSQL);
        const QString server = store_->address().postgresql;
        const QString port = setting(server, "port").isEmpty() ? QStringLiteral("5432") : setting(server, "port");
        proxy_ = std::make_unique<AnswerDroppingProxy>(setting(server, "host") + "/.s.PGSQL." + port, port);
        till_ = StoreAddress{{}, server + " host=" + proxy_->folder()};
        Database db(store_->address());
        create_schema(db);
        db.exec("INSERT INTO inventory(product_id, product_name, product_stock) VALUES (1, 'Shirt', 100), "
                "(2, 'Jeans', 100)");
    }

    qint64 count(const char* sql)
    {
        const std::unique_ptr<Database> db = store_->open();
        Statement st = db->prepare(sql);
        return st.step() ? st.integer(0) : -1;
    }

    std::unique_ptr<testing::TestStore> store_;
    std::unique_ptr<AnswerDroppingProxy> proxy_;
    StoreAddress till_;
    const QDateTime now_ = QDateTime(QDate(2025, 1, 5), QTime(14, 30, 5));
};

// Both a bill's first save and a later save of the same bill (after an edit) lose their answer.
TEST_F(BillLostAnswer, PrintAgainStoresTheBillOnce)
{
    struct Case {
        const char* name;
        bool saved_before; // the bill was stored and then edited in the window
    };
    for (const Case& c : {Case{"first save", false}, Case{"save after an edit", true}}) {
        SCOPED_TRACE(c.name);
        Database till(till_);
        const qint64 bills_before = count("SELECT COUNT(*) FROM bill");
        OpenBill bill = testing::till_bill({{1, 500.0, 2}, {2, 1500.0, 1}});
        bill.c_num = QStringLiteral("9876543210");
        bill.net_total = bill.table.total();
        if (c.saved_before) {
            bill.stored_no = save_till_bill(till, bill, now_);
            bill.table.set_quantity(0, 3);
            bill.net_total = bill.table.total();
        }
        const qint64 shirts = count("SELECT product_stock FROM inventory WHERE product_id = 1");
        const qint64 jeans = count("SELECT product_stock FROM inventory WHERE product_id = 2");

        proxy_->drop_next_commit_answer();
        const int dropped = proxy_->answers_dropped();
        EXPECT_THROW(save_till_bill(till, bill, now_), DbError);
        ASSERT_EQ(proxy_->answers_dropped(), dropped + 1) << "the answer to COMMIT was not dropped";
        // The server did commit: the till was told nothing of it.
        ASSERT_EQ(count("SELECT COUNT(*) FROM bill"), bills_before + 1);

        const QString number = save_till_bill(till, bill, now_);
        EXPECT_EQ(count("SELECT COUNT(*) FROM bill"), bills_before + 1);
        const std::unique_ptr<Database> db = store_->open();
        Statement st = db->prepare(
            "SELECT bill_details, (SELECT COUNT(*) FROM bill_line l WHERE l.bill_no = b.bill_no) FROM bill b "
            "WHERE bill_no = ?");
        st.bind(1, number);
        ASSERT_TRUE(st.step()) << number.toStdString();
        EXPECT_EQ(st.text(0), write_bill_details(bill.table.items()));
        EXPECT_EQ(st.integer(1), 2);
        // Stock taken for the bill as stored, once: three shirts in all after the edit.
        const qint64 shirts_sold = c.saved_before ? 1 : 2;
        EXPECT_EQ(count("SELECT product_stock FROM inventory WHERE product_id = 1"), shirts - shirts_sold);
        EXPECT_EQ(count("SELECT product_stock FROM inventory WHERE product_id = 2"), jeans - (c.saved_before ? 0 : 1));
    }
}

} // namespace
} // namespace tovel
