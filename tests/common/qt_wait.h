#pragma once
// Waiting on the event loop without spinning: tests and benchmarks that
// talk to real sockets, ptys and timers.

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace zephtest {

// Runs the event loop for `ms`, sleeping while nothing happens.
inline void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until `done()` holds or `ms` have passed, checking
// every `step` ms; true when done. A test waits for the event it needs;
// the deadline only ends a wait that would otherwise hang, so it lies far
// beyond what the event takes on a loaded machine and costs a passing
// test nothing.
constexpr int HangMs = 20000;
template <class Pred>
bool waitFor(Pred done, int ms = HangMs, int step = 2)
{
    QElapsedTimer t;
    t.start();
    for (;;) {
        if (done()) return true;
        if (t.elapsed() >= ms) return false;
        spin(step);
    }
}

// When a timer of `object` comes next, read off the timers themselves: the
// least remaining time of those registered for it, in whole milliseconds,
// or -1 when it has none running. A check from above that a loaded machine
// cannot upset: it says when the timer was set to come, not when it came.
inline int nextTimerInMs(const QObject& object)
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(object.thread());
    int least = -1;
    // Only read: the dispatcher's lookup takes a plain pointer.
    for (const QAbstractEventDispatcher::TimerInfo& t : dispatcher->registeredTimers(const_cast<QObject*>(&object))) {
        const int left = dispatcher->remainingTime(t.timerId);
        if (left >= 0 && (least < 0 || left < least)) least = left;
    }
    return least;
}

}  // namespace zephtest
