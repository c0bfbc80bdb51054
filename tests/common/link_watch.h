#pragma once
// The link timer of a component as it runs on its own, seen at each expiry
// once the component has handled it: the state it left and when the timer
// will come next, read off the timer itself. A test checks from above that
// the timer comes when the link machine's periods say, by the timer's own
// due time rather than by the wall clock: a loaded machine makes a timer
// come late, but cannot change when it was set to come.

#include "zeph350_d.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zephtest {

struct LinkExpiry {
    double atMs;     // once the component had handled it, on the watch's clock
    uint8_t state;   // the link state it left
    int interval;    // the timer's interval from then on
    int period;      // the period the link runs at (linkInterval())
    double dueMs;    // when the timer comes next, by its remaining time
};

// The wait each state of the machine runs on once a tick has left it there:
// the 1 ms steps (after the reset, the device type, Ready and the loss) and
// the 2 s waits for an answer.
inline int linkPeriodOf(uint8_t state)
{
    return state == 0 || state == 2 || state == 5 ? 1 : 2000;
}

class LinkWatch {
public:
    explicit LinkWatch(const TZEPH350_d& z) : z_(z)
    {
        clock_.start();
        // Connected after the component's own handler, so runs after it.
        QObject::connect(&z.linkTimer(), &QTimer::timeout, [this] {
            const double before = now();
            const int remaining = z_.linkTimer().remainingTime();
            seen.push_back({before, z_.linkState(), z_.linkTimer().interval(), z_.linkInterval(), before + remaining});
        });
    }
    LinkWatch(const LinkWatch&) = delete;
    LinkWatch& operator=(const LinkWatch&) = delete;

    // Milliseconds on the watch's clock, to the nanosecond.
    double now() const { return double(clock_.nsecsElapsed()) / 1e6; }

    // Data given to the component: the moment, on the watch's clock, once
    // the component had it in hand (and had moved its timer for it).
    void noteData() { dataAt_.push_back(now()); }

    // Every expiry so far, checked from above. One that ticked the machine
    // leaves its timer on the period of the state it moved to. One that
    // waits out the rest of a period postponed by data (the period the link
    // runs at is longer than the timer's interval) comes no later than a
    // period after the data last noted before it. The remaining time is
    // whole milliseconds, read a moment after `atMs`: a millisecond is
    // allowed either way.
    void checkDueTimes() const
    {
        for (size_t i = 0; i < seen.size(); ++i) {
            const LinkExpiry& e = seen[i];
            if (e.interval == e.period) {
                EXPECT_EQ(e.period, linkPeriodOf(e.state)) << "expiry " << i << " left state " << int(e.state);
                EXPECT_LE(e.dueMs, e.atMs + e.period + 1) << "expiry " << i << " left state " << int(e.state);
            } else {
                double data = -1e9;
                for (double d : dataAt_)
                    if (d <= e.atMs) data = d;
                EXPECT_LE(e.interval, e.period) << "expiry " << i << " waits out the rest of a period";
                EXPECT_LE(e.dueMs, data + e.period + 2)
                    << "expiry " << i << " waits " << e.dueMs - data << " ms after the data, in state " << int(e.state);
            }
        }
    }

    // The states the ticks among the expiries [from, to) left the machine
    // in: the expiries that only waited out the rest of a period postponed
    // by data are left out.
    std::vector<int> ticks(size_t from = 0, size_t to = SIZE_MAX) const
    {
        std::vector<int> states;
        for (size_t i = from; i < std::min(to, seen.size()); ++i)
            if (seen[i].interval == seen[i].period) states.push_back(seen[i].state);
        return states;
    }

    std::vector<LinkExpiry> seen;

private:
    const TZEPH350_d& z_;
    QElapsedTimer clock_;
    std::vector<double> dataAt_;
};

}  // namespace zephtest
