#include "core/sign_in_throttle.h"

#include "core/clock.h"

#include <algorithm>

namespace tovel {

std::optional<int> SignInThrottle::wait_seconds(const QString& username) const
{
    const auto it = counts_.constFind(username);
    if (it == counts_.constEnd() || !it->next_check.isValid())
        return std::nullopt;
    const qint64 ms = clock_.now().msecsTo(it->next_check);
    if (ms <= 0)
        return std::nullopt;
    return static_cast<int>((ms + 999) / 1000);
}

void SignInThrottle::failed(const QString& username)
{
    Count& count = counts_[username];
    ++count.failures;
    if (count.failures < free_attempts)
        return;
    // The fifth failure asks for 1 s, the sixth for 2 s, doubling up to the longest wait.
    const int doublings = std::min(count.failures - free_attempts, 5);
    const int wait = std::min(1 << doublings, longest_wait);
    count.next_check = clock_.now().addSecs(wait);
}

QString too_many_attempts_message(int seconds)
{
    return QStringLiteral("Too many attempts. Try again in %1 seconds.").arg(seconds);
}

} // namespace tovel
