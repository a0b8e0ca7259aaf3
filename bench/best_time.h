#pragma once

// The fastest of several runs of the same work, in milliseconds: the run least disturbed by
// the rest of the machine.

#include <QElapsedTimer>
#include <algorithm>
#include <functional>

inline double best_ms(int runs, const std::function<void()>& work)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}
