// The link state machine, driven tick by tick; a UDP socket on loopback
// stands in for the device where the test must see what goes out.
#include "device_fixture.h"
#include "link_watch.h"
#include "qt_wait.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QThread>
#include <QUdpSocket>

#include <algorithm>
#include <vector>

using namespace zeph;
using zephtest::waitFor;

namespace {

// A peer on loopback that the component sends to.
struct Peer {
    QUdpSocket socket;
    Peer() { socket.bind(QHostAddress::LocalHost, 0); }

    void connect(TZEPH350_d& z)
    {
        z.SetIpLocalPort(0);  // ephemeral, so parallel runs never collide
        z.SetIpRemoteAddress("127.0.0.1");
        z.SetIpRemotePort(socket.localPort());
        z.SetConType(CON_UDP);
    }
    // Every datagram the component sent since the last look. It is made to
    // send a marker now, and one socket's datagrams arrive in order: once
    // the marker is in, all it sent before is in. Datagrams from other
    // senders are left out (another run's component may still be sending to
    // a port the kernel has handed out again). No event loop runs meanwhile,
    // so the link timer cannot tick on its own in a test that steps it.
    QList<QByteArray> take(TZEPH350_d& z)
    {
        static const QByteArray marker = "marker";
        z.SendText(marker);
        QList<QByteArray> got;
        const QDeadlineTimer deadline(zephtest::HangMs);
        do {
            while (socket.hasPendingDatagrams()) {
                const QNetworkDatagram d = socket.receiveDatagram();
                if (d.senderPort() != z.udpBoundPort()) continue;
                if (d.data() == marker) return got;
                got << d.data();
            }
        } while (socket.waitForReadyRead(int(deadline.remainingTime())) || !deadline.hasExpired());
        ADD_FAILURE() << "the marker never came";
        return got;
    }
};

struct Timer {
    int interval;
    bool active;
};
Timer timerOf(const TZEPH350_d& z) { return {z.linkTimer().interval(), z.linkTimer().isActive()}; }

}  // namespace

TEST(LinkStateMachine, NormalCourse)
{
    TZEPH350_d z;
    Recorder rec;
    rec.attach(z);
    Peer peer;
    EXPECT_EQ(timerOf(z).interval, 3000);
    EXPECT_FALSE(timerOf(z).active);
    peer.connect(z);
    EXPECT_EQ(timerOf(z).interval, 3000);  // first tick 3 s after the first opening
    EXPECT_TRUE(timerOf(z).active);
    EXPECT_EQ(z.linkState(), 0);

    struct Step { const char* reply; uint8_t state; int interval; QList<QByteArray> sent; bool connected; bool ready; };
    // Each row is one tick, or one reply fed to the parser; then the state,
    // the timer and the traffic.
    const Step steps[] = {
        {nullptr, 1, 2000, {}, false, false},
        {nullptr, 1, 2000, {"?"}, false, false},
        {"DEV24", 2, 1, {}, false, false},
        {nullptr, 3, 2000, {}, true, false},
        {nullptr, 4, 2000, {"#\r\n"}, true, false},
        {"BRG1", 4, 2000, {}, true, false},  // dump data restarts the 2 s
        {nullptr, 5, 1, {}, true, true},
        {nullptr, 6, 2000, {"?"}, true, true},
        {"DEV24", 5, 2000, {}, true, true},  // answered: back to alive
        {nullptr, 6, 2000, {"?"}, true, true},
        {nullptr, 0, 1, {}, true, true},  // unanswered: lost
        {nullptr, 1, 2000, {}, false, false},
    };
    for (const Step& s : steps) {
        if (s.reply)
            z.receive(QByteArray(s.reply) + "\r\n");
        else
            z.LinkTimerTick();
        const char* what = s.reply ? s.reply : "tick";
        EXPECT_EQ(z.linkState(), s.state) << what;
        EXPECT_EQ(timerOf(z).interval, s.interval) << what << int(s.state);
        EXPECT_TRUE(timerOf(z).active);
        EXPECT_EQ(peer.take(z), s.sent) << what << int(s.state);
        EXPECT_EQ(z.Connected(), s.connected) << what << int(s.state);
        EXPECT_EQ(z.Ready(), s.ready) << what << int(s.state);
    }
    // Loss reset DEV, Ready and Connected, in that order, with their events.
    const int i = int(rec.events.lastIndexOf("OnDEVchange"));
    ASSERT_GE(i, 0);
    EXPECT_EQ(rec.events.mid(i, 3), (QStringList{"OnDEVchange", "OnReady", "OnConnected"}));
    EXPECT_EQ(z.DEV(), 0u);
}

TEST(LinkStateMachine, AnyDataPostponesLossOnlyDeviceTypeAnswers)
{
    TZEPH350_d z;
    z.setLinkState(6);
    z.receive("BRG1\r\n");
    EXPECT_EQ(z.linkState(), 6);
    EXPECT_EQ(timerOf(z).interval, 2000);
    z.receive("garbage\r\n");
    EXPECT_EQ(timerOf(z).interval, 2000);
    EXPECT_TRUE(timerOf(z).active);
    z.receive("DEV22\r\n");
    EXPECT_EQ(z.linkState(), 5);
}

TEST(LinkStateMachine, DataRestartsTimerOnlyInWaitingStates)
{
    for (uint8_t state = 0; state <= 7; ++state) {
        TZEPH350_d z;
        z.setLinkState(state);
        z.receive("x");
        const bool restarts = state == 1 || (state >= 3 && state <= 6);
        EXPECT_EQ(timerOf(z).active, restarts) << int(state);
        EXPECT_EQ(timerOf(z).interval, restarts ? 2000 : 3000) << int(state);
    }
}

// On the real timer: data that comes while the 2 s wait runs moves the
// tick to 2 s after that data, however often it comes, also once the
// timer has already come early and is waiting out the rest.
//
// The pause before the first data is slept without the event loop: the
// timer cannot come before that data, however long the pause takes on a
// loaded machine. The second data comes from the timer's own expiry, right
// after the component has handled it, so it always lands while the rest
// is waited out. Each wait is checked from below on the clock, and from
// above by when the timer itself is due: a period after the data.
TEST(LinkStateMachine, DataMovesTheRunningTickOnTheRealTimer)
{
    TZEPH350_d z;
    zephtest::LinkWatch watch(z);
    // The moment just before each data; the watch notes the moment after.
    std::vector<double> data;
    const auto give = [&] {
        data.push_back(watch.now());
        z.receive("x");
        watch.noteData();
    };
    // Connected after the watch: its first expiry is seen before this data.
    QObject::connect(&z.linkTimer(), &QTimer::timeout, [&] {
        if (data.size() == 1) give();  // while the rest is waited out
    });
    z.setLinkState(5);
    const double keepAlive = watch.now();
    z.LinkTimerTick();  // the keep-alive query; 2 s to the loss
    ASSERT_EQ(z.linkState(), 6);
    QThread::msleep(1900);
    give();  // due 2 s from here: the timer comes at its old time and waits for the rest
    ASSERT_TRUE(waitFor([&] { return z.linkState() != 6; }));
    ASSERT_EQ(data.size(), 2u);
    const std::vector<zephtest::LinkExpiry>& seen = watch.seen;
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0].state, 6) << "lost at the old time";
    EXPECT_GE(seen[0].atMs - keepAlive, 1999);
    EXPECT_LT(seen[0].interval, 2000) << "the first expiry waits out the rest";
    EXPECT_EQ(seen[0].period, 2000);
    // The expiry that ended the wait: no sooner than 2 s after the second
    // data, and it left the machine lost (state 0, the 1 ms step to probing).
    const auto tick = std::find_if(seen.begin(), seen.end(), [](const zephtest::LinkExpiry& e) { return e.state != 6; });
    ASSERT_NE(tick, seen.end());
    EXPECT_GE(tick->atMs - data[1], 1999);
    EXPECT_EQ(tick->state, 0);
    ASSERT_TRUE(waitFor([&] { return z.linkState() == 1; }));
    EXPECT_EQ(z.linkInterval(), 2000);
    EXPECT_EQ(timerOf(z).interval, 2000);
    // From above: every wait was due when the data and the periods say.
    watch.checkDueTimes();
}

TEST(LinkStateMachine, StateSevenOrMoreBecomesZeroWithTimerUnchanged)
{
    TZEPH350_d z;
    for (uint8_t s : {7, 8, 255}) {
        z.setLinkState(s);
        z.LinkTimerTick();
        EXPECT_EQ(z.linkState(), 0);
        EXPECT_FALSE(timerOf(z).active);
        EXPECT_EQ(timerOf(z).interval, 3000);
    }
}

TEST(LinkStateMachine, ForceConnWithoutTransport)
{
    TZEPH350_d z;
    Recorder rec;
    rec.attach(z);
    z.SetConType(CON_NONE);
    EXPECT_FALSE(timerOf(z).active);
    z.SetForceConn(true);
    EXPECT_EQ(z.linkState(), 2);
    EXPECT_EQ(timerOf(z).interval, 1);
    EXPECT_TRUE(timerOf(z).active);
    z.LinkTimerTick();
    EXPECT_TRUE(z.Connected());
    // Never lost: 6 goes back to 5.
    z.setLinkState(6);
    z.LinkTimerTick();
    EXPECT_EQ(z.linkState(), 5);
    // A reset in state 0 with ForceConn goes straight to 2.
    z.setLinkState(0);
    z.LinkTimerTick();
    EXPECT_EQ(z.linkState(), 2);
    EXPECT_TRUE(z.Connected());
    // Writing the same value does nothing; False goes to 0 with a 1 ms tick.
    z.setLinkState(4);
    z.SetForceConn(true);
    EXPECT_EQ(z.linkState(), 4);
    z.SetForceConn(false);
    EXPECT_EQ(z.linkState(), 0);
    EXPECT_EQ(timerOf(z).interval, 1);
    z.LinkTimerTick();
    EXPECT_FALSE(z.Connected());
    EXPECT_EQ(z.linkState(), 1);
}

TEST(LinkStateMachine, PlugAndPlayRestartsHandshake)
{
    TZEPH350_d z;
    z.setLinkState(5);
    z.SetQuelb_s_plug_and_play(false);
    EXPECT_EQ(z.linkState(), 5);
    z.SetQuelb_s_plug_and_play(true);
    EXPECT_EQ(z.linkState(), 0);
    EXPECT_FALSE(timerOf(z).active);
}

TEST(LinkStateMachine, ConTypeSwitchKeepsTimerAndResetsLink)
{
    TZEPH350_d z;
    Recorder rec;
    rec.attach(z);
    Peer peer;
    peer.connect(z);
    z.LinkTimerTick();  // 0 -> 1, 2000 ms
    z.receive("DEV24\r\n");
    z.LinkTimerTick();  // connected
    ASSERT_TRUE(z.Connected());
    z.SetIpRemoteAddress("127.0.0.2");  // TCP attempt goes to a closed loopback port
    rec.clear();
    z.SetConType(CON_TCP);
    EXPECT_FALSE(z.udpActive());
    EXPECT_TRUE(timerOf(z).active);
    EXPECT_EQ(timerOf(z).interval, 2000);  // not restarted
    EXPECT_EQ(z.linkState(), 0);
    EXPECT_FALSE(z.Connected());
    EXPECT_EQ(rec.events, (QStringList{"OnDEVchange", "OnConnected", "OnConTypechange"}));
    rec.clear();
    z.SetConType(CON_TCP);
    EXPECT_EQ(rec.events, QStringList{"OnConTypechange"});
    z.SetConType(CON_NONE);
    EXPECT_FALSE(timerOf(z).active);
}

// One run on the real timer: ForceConn connects on its own on the 1 ms
// tick it sets, and the next tick is then 2 s away.
TEST(LinkStateMachine, RealTimeForcedConnection)
{
    TZEPH350_d z;
    const zephtest::LinkWatch expiries(z);
    size_t connectedAt = 0;  // the expiry that connected, counted from 1
    z.setHandler(TZEPH350_d::Event::OnConnected, [&](TZEPH350_d* s, int) {
        if (s->Connected()) connectedAt = expiries.seen.size() + 1;
    });
    z.SetForceConn(true);
    EXPECT_EQ(timerOf(z).interval, 1);
    ASSERT_TRUE(waitFor([&] { return connectedAt != 0; }));
    EXPECT_EQ(connectedAt, 1u) << "connected on the first tick";
    ASSERT_GE(expiries.seen.size(), 1u);
    EXPECT_EQ(expiries.seen[0].state, 3);
    EXPECT_EQ(expiries.seen[0].interval, 2000);
}

// The loss is measured: two seconds of silence after a keep-alive, never
// less (a timer may come late, never early), and no later wait between: the
// expiry that ends the keep-alive's 2 s leaves the machine in state 0 with a
// 1 ms tick, and that tick is the loss.
TEST(LinkStateMachine, RealTimeLossComesTwoSecondsAfterTheKeepAlive)
{
    TZEPH350_d z;
    Peer peer;
    peer.connect(z);
    z.receive("DEV24\r\n");  // a device type is held until the loss resets it
    ASSERT_EQ(z.DEV(), 24u);
    const zephtest::LinkWatch expiries(z);
    double keepAliveAt = -1;
    int sends = 0, sendsAtLoss = 0;
    size_t lostAt = 0;  // the expiry that reset the device type, counted from 1
    z.setHandler(TZEPH350_d::Event::OnSentString, [&](TZEPH350_d*, int) {
        // Timed where the component sends it, before it arms its wait.
        if (sends++ == 0) keepAliveAt = expiries.now();
    });
    z.setHandler(TZEPH350_d::Event::OnDEVchange, [&](TZEPH350_d* s, int) {
        if (s->DEV() == 0 && lostAt == 0) {
            lostAt = expiries.seen.size() + 1;
            sendsAtLoss = sends;
        }
    });
    z.setLinkState(5);
    z.LinkTimerTick();  // the keep-alive goes out; nothing will answer
    EXPECT_EQ(timerOf(z).interval, 2000);
    EXPECT_EQ(peer.take(z), QList<QByteArray>{"?"});
    ASSERT_TRUE(waitFor([&] { return lostAt != 0; })) << "the link was never declared lost";
    EXPECT_EQ(lostAt, 2u);
    ASSERT_GE(expiries.seen.size(), 1u);
    EXPECT_EQ(expiries.seen[0].state, 0);
    EXPECT_EQ(expiries.seen[0].interval, 1);
    EXPECT_GE(expiries.seen[0].atMs - keepAliveAt, 1999);
    EXPECT_EQ(sendsAtLoss, 1) << "nothing went out between";
}
