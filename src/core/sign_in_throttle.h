#pragma once

// Guessing passwords made slow: after five wrong passwords in a row for one user name, each
// further attempt must wait 1, 2, 4 ... seconds (at most 30) after the last wrong one before
// it is checked. A right password clears the count. The count lives as long as the program.

#include <QDateTime>
#include <QHash>
#include <QString>
#include <optional>

namespace tovel {

class Clock;

class SignInThrottle {
public:
    explicit SignInThrottle(const Clock& clock) : clock_(clock) {}

    // Whole seconds (at least 1) before `username` may be checked again; nothing when now.
    std::optional<int> wait_seconds(const QString& username) const;
    void failed(const QString& username);
    void succeeded(const QString& username) { counts_.remove(username); }

    static constexpr int free_attempts = 5;
    static constexpr int longest_wait = 30;

private:
    struct Count {
        int failures = 0;
        QDateTime next_check;
    };
    const Clock& clock_;
    QHash<QString, Count> counts_;
};

// "Too many attempts. Try again in N seconds."
QString too_many_attempts_message(int seconds);

} // namespace tovel
