#pragma once

// Flags the first paint of the widget it watches: the benchmarks time up to it.

#include <QEvent>
#include <QObject>

class FirstPaint : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};
