// What makes guessing user names and passwords hard: an unknown name costs a full password
// check, and wrong passwords in a row slow further attempts down.

#include "core/clock.h"
#include "core/passwords.h"
#include "core/sign_in.h"
#include "core/sign_in_throttle.h"
#include "employee_fixture.h"

#include <QElapsedTimer>
#include <algorithm>
#include <gtest/gtest.h>

namespace tovel {
namespace {

class SignInTiming : public testing::EmployeeStoreTest {
protected:
    // The fastest of five sign-ins, in microseconds: the least disturbed by other work.
    qint64 fastest(const QString& user, const QString& password)
    {
        qint64 best = std::numeric_limits<qint64>::max();
        for (int i = 0; i < 5; ++i) {
            QElapsedTimer t;
            t.start();
            EXPECT_FALSE(sign_in(db(), user, password));
            best = std::min(best, t.nsecsElapsed() / 1000);
        }
        return best;
    }
};

TEST_P(SignInTiming, AnUnknownNameCostsAPasswordCheckLikeAKnownOne)
{
    EXPECT_FALSE(needs_rehash(unknown_user_digest)) << "the stand-in digest must have today's limits";
    add(2, "asha");
    db().exec("UPDATE employee SET emp_password = '" + hash_password("right").toStdString() + "'");
    const qint64 known = fastest("asha", "wrong");
    const qint64 unknown = fastest("nobody", "wrong");
    // Without the stand-in check the unknown name answered ten thousand times faster; the wide
    // margin leaves room for a busy machine.
    EXPECT_GT(unknown, known / 5) << "known " << known << " us, unknown " << unknown << " us";
}

TEST(SignInThrottle, WaitsDoubleAfterFiveWrongPasswordsUpToThirtySeconds)
{
    const QDateTime start(QDate(2026, 12, 20), QTime(14, 0));
    FixedClock clock(start);
    SignInThrottle throttle(clock);
    for (int i = 0; i < 4; ++i) {
        throttle.failed("asha");
        EXPECT_FALSE(throttle.wait_seconds("asha")) << "after " << i + 1 << " wrong passwords";
    }
    // Each row: one more wrong password at the moment it is allowed, then the wait it asks for.
    const int waits[] = {1, 2, 4, 8, 16, 30, 30};
    qint64 at = 0;
    for (int wait : waits) {
        SCOPED_TRACE(wait);
        clock.set(start.addSecs(at));
        throttle.failed("asha");
        EXPECT_EQ(throttle.wait_seconds("asha"), wait);
        clock.set(start.addMSecs(at * 1000 + wait * 1000 - 400));
        EXPECT_EQ(throttle.wait_seconds("asha"), 1) << "a part of a second left still counts as one";
        EXPECT_FALSE(throttle.wait_seconds("ravi")) << "another user name is not slowed";
        at += wait;
        clock.set(start.addSecs(at));
        EXPECT_FALSE(throttle.wait_seconds("asha"));
    }
    throttle.succeeded("asha");
    throttle.failed("asha");
    EXPECT_FALSE(throttle.wait_seconds("asha")) << "a right password starts the count again";
    EXPECT_EQ(too_many_attempts_message(4), "Too many attempts. Try again in 4 seconds.");
}

// A timing, not a store question: the SQLite store alone.
INSTANTIATE_TEST_SUITE_P(, SignInTiming, ::testing::Values(testing::StoreKind::SQLite), testing::store_kind_name);

} // namespace
} // namespace tovel
