// The device link against the simulated device over UDP, TCP and a
// pseudo-terminal, in real time on loopback.
//
// The link timer's first tick comes 3 s after a transport opens and the
// first probe 2 s after that. Tests that are about something else start the
// machine by hand (two LinkTimerTick calls: reset, then the first probe);
// from there on the timer runs by itself, so the device-type reply, the
// query of all registers, Ready, the keep-alive and the loss all happen on
// the component's own intervals. One test per transport also waits for the
// very first tick.
//
// Every wait ends on an event; its deadline only ends a wait that would
// otherwise hang, far beyond the link's own intervals. Times are checked
// from below on the clock (a loaded machine makes them longer, never
// shorter), measured where the thing happens: the component's own writes
// are timed as it makes them, not as the device reads them. From above they
// are checked by the timers themselves: each expiry of the link timer is
// due when the link's periods and the data it was given say, and counted
// expiries show which wait an event ended.
#include "link_watch.h"
#include "qt_wait.h"
#include "simdevice.h"
#include "zeph350_d.h"
#include "serial/comport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QUdpSocket>

#include <map>
#include <vector>
#include <string>

using namespace zeph;
using Ev = TZEPH350_d::Event;

namespace {

using zephtest::waitFor;

enum class Via { Udp, Tcp, Pty };

const char* name(Via v)
{
    switch (v) {
    case Via::Udp: return "udp";
    case Via::Tcp: return "tcp";
    case Via::Pty: return "pty";
    }
    return "";
}

// A component and a simulated device joined by one transport, with the
// component's events and the device's input counted.
class Link {
public:
    Link()
    {
        for (Ev e : {Ev::OnConnected, Ev::OnReady, Ev::OnBRGTchange, Ev::OnDEVchange, Ev::OnPENAchange,
                     Ev::OnDPHASEchange})
            z.setHandler(e, [this, e](TZEPH350_d*, int) {
                ++events[e];
                if (!at.count(e)) {
                    at[e] = clock.elapsed();
                    // Raised inside the expiry that is seen next, or between
                    // two expiries.
                    expiriesAt[e] = watch.seen.size();
                    intervalAt[e] = z.linkTimer().interval();
                }
                if (e == Ev::OnConnected) connectedLog += z.Connected() ? '1' : '0';
                // The keep-alive goes out right after Ready: its baseline is
                // taken here, not when a test gets round to looking.
                if (e == Ev::OnReady && z.Ready()) probesSentAtReady = int(probeSentAt.size());
            });
        z.setHandler(Ev::OnSentString, [this](TZEPH350_d*, int) {
            if (z.sentString == QLatin1String("?")) probeSentAt.push_back(clock.elapsed());
        });
        // Every reply line, once the component has it in hand (and has
        // moved its timer for it).
        z.setHandler(Ev::OnRecString, [this](TZEPH350_d*, int) { watch.noteData(); });
        QObject::connect(&z.tcpRetryTimer(), &QTimer::timeout,
                         [this] { retryPauses.push_back(z.tcpRetryTimer().interval()); });
        sim.onTraffic = [this](const char* transport, bool incoming, const QByteArray& data) {
            if (!incoming) return;
            received[transport] += data;
            probes[transport] += int(data.count('?'));
        };
        clock.start();
    }

    // The component's peer is the device on loopback: the remote address is
    // set to 127.0.0.1 before any network transport opens.
    void open(Via v)
    {
        switch (v) {
        case Via::Udp:
            ASSERT_TRUE(sim.startUdp(0));
            z.SetIpLocalPort(0);
            z.SetIpRemoteAddress("127.0.0.1");
            z.SetIpRemotePort(sim.udpPort());
            z.SetConType(CON_UDP);
            ASSERT_TRUE(z.udpActive());
            ASSERT_NE(z.udpBoundPort(), 0);
            break;
        case Via::Tcp:
            ASSERT_TRUE(sim.startTcp(0));
            z.SetIpRemoteAddress("127.0.0.1");
            z.SetIpRemotePort(sim.tcpPort());
            z.SetConType(CON_TCP);
            ASSERT_TRUE(waitFor([&] { return z.tcpActive() && sim.tcpClientConnected(); }));
            break;
        case Via::Pty:
            ASSERT_TRUE(sim.openPty());
            z.SetPort(sim.ptyPath());
            z.SetConType(CON_RS232);
            ASSERT_TRUE(z.comPort()->Opened());
            break;
        }
        // The first tick, 3 s after the transport opened.
        ASSERT_TRUE(z.linkTimer().isActive());
        ASSERT_EQ(z.linkTimer().interval(), 3000);
        ASSERT_LE(z.linkTimer().remainingTime(), 3000);
        ASSERT_EQ(z.linkState(), 0);
    }

    // Reset and first probe by hand; the reply connects on the timer.
    void connectNow()
    {
        z.LinkTimerTick();  // state 0: reset, probing from now on
        ASSERT_EQ(z.linkState(), 1);
        z.LinkTimerTick();  // state 1: "?"
        ASSERT_TRUE(waitFor([&] { return z.Connected(); }));
    }

    SimDevice sim;
    TZEPH350_d z;
    zephtest::LinkWatch watch{z};
    std::vector<int> retryPauses;  // the TCP retry timer's interval at each expiry
    std::map<Ev, size_t> expiriesAt;  // expiries seen before the first of each event
    std::map<Ev, int> intervalAt;  // the link timer's interval then
    std::map<Ev, int> events;
    std::string connectedLog;  // Connected after each OnConnected
    std::map<std::string, QByteArray> received;
    std::map<std::string, int> probes;
    // When things happened, in ms on `clock`, taken as they happen: the
    // first of each event, and every probe the component sent.
    QElapsedTimer clock;
    std::map<Ev, qint64> at;
    std::vector<qint64> probeSentAt;
    int probesSentAtReady = -1;
};

class SimLink : public ::testing::TestWithParam<Via> {
protected:
    Link l;
};

std::string viaName(const ::testing::TestParamInfo<Via>& info)
{
    return name(info.param);
}

}  // namespace

TEST_P(SimLink, FirstTickThenProbeConnects)
{
    ASSERT_NO_FATAL_FAILURE(l.open(GetParam()));
    QElapsedTimer t;
    t.start();
    // Nothing goes out before the 3 s tick and the 2 s probe after it.
    ASSERT_TRUE(waitFor([&] { return l.z.Connected(); }));
    EXPECT_GE(t.elapsed(), 4700);  // coarse timers may fire up to 5% early
    EXPECT_EQ(l.probes[name(GetParam())], 1);
    EXPECT_EQ(l.z.DEV(), 24u);
    EXPECT_EQ(l.connectedLog, "1");
    // And no later: the first tick started probing, the second probed, the
    // answer set the 1 ms step, and the third connected.
    EXPECT_EQ(l.intervalAt[Ev::OnDEVchange], 1);
    EXPECT_EQ(l.watch.ticks(0, l.expiriesAt[Ev::OnConnected]), (std::vector<int>{1, 1}));
    ASSERT_LT(l.expiriesAt[Ev::OnConnected], l.watch.seen.size());
    EXPECT_EQ(l.watch.seen[l.expiriesAt[Ev::OnConnected]].state, 3);
    l.watch.checkDueTimes();
}

TEST_P(SimLink, QueryReadyAndKeepAlive)
{
    ASSERT_NO_FATAL_FAILURE(l.open(GetParam()));
    ASSERT_NO_FATAL_FAILURE(l.connectNow());
    EXPECT_EQ(l.z.linkState(), 3);
    EXPECT_EQ(l.z.Ready(), false);

    // "#" CR LF 2 s after connecting; Ready 2 s after the last dump line.
    // Intervals are measured between the moments the events came, so a
    // slow test only waits longer.
    ASSERT_TRUE(waitFor([&] { return l.events[Ev::OnDPHASEchange] > 0; }));
    EXPECT_GE(l.at[Ev::OnDPHASEchange] - l.at[Ev::OnConnected], 1750);
    EXPECT_EQ(l.sim.commandCount(Reg::queryall), 1);
    EXPECT_FALSE(l.z.Ready());
    ASSERT_TRUE(waitFor([&] { return l.z.Ready(); }));
    EXPECT_GE(l.at[Ev::OnReady] - l.at[Ev::OnConnected], 3600);

    // The dump filled the mirror with the device's values.
    struct Check {
        int reg;
        uint32_t expected;
    } checks[] = {{Reg::BRGT, 128}, {Reg::RLV, 64}, {Reg::GLV, 64}, {Reg::DPHASE, 16}, {Reg::PCHAN, 1},
                  {Reg::PENA, 1},   {Reg::ALEV, 32}, {Reg::DEV, 24}};
    for (const Check& c : checks) {
        EXPECT_EQ(l.z.value(c.reg), c.expected) << Registers[size_t(c.reg)].name;
        EXPECT_EQ(l.z.value(c.reg), l.sim.value(c.reg)) << Registers[size_t(c.reg)].name;
    }
    EXPECT_EQ(l.z.LOCAL_IP(), "192.168.0.20");
    EXPECT_EQ(l.z.NETMASK(), "255.255.255.0");
    EXPECT_EQ(l.z.LOCAL_PORT(), 10100);

    // Keep-alive: "?" right after Ready, then one every 2 s while answered.
    ASSERT_GE(l.probesSentAtReady, 0);
    const size_t first = size_t(l.probesSentAtReady);
    ASSERT_TRUE(waitFor([&] { return l.probeSentAt.size() >= first + 2; }));
    // The first at once, well within the period that comes before the next.
    EXPECT_LT(l.probeSentAt[first] - l.at[Ev::OnReady], l.probeSentAt[first + 1] - l.probeSentAt[first]);
    EXPECT_GE(l.probeSentAt[first + 1] - l.probeSentAt[first], 1750);
    // The device heard each.
    ASSERT_TRUE(waitFor([&] { return l.probes[name(GetParam())] >= int(first) + 2; }));
    EXPECT_TRUE(l.z.Connected());
    EXPECT_TRUE(l.z.Ready());
    EXPECT_EQ(l.connectedLog, "1");
    EXPECT_EQ(l.sim.commandCount(Reg::queryall), 1);

    // From above, by the timer: the tick that connected, then the one that
    // asked for the dump; between that and the one that made the machine
    // Ready, only waits for the rest of the period the dump's lines moved.
    const size_t ready = l.expiriesAt[Ev::OnReady];
    ASSERT_LT(ready, l.watch.seen.size());
    EXPECT_EQ(l.watch.ticks(0, ready), (std::vector<int>{3, 4}));
    EXPECT_EQ(l.watch.seen[ready].state, 5);
    l.watch.checkDueTimes();
}

TEST_P(SimLink, SilenceLosesTheLinkAndProbingFindsItAgain)
{
    ASSERT_NO_FATAL_FAILURE(l.open(GetParam()));
    ASSERT_NO_FATAL_FAILURE(l.connectNow());
    // Straight to the keep-alive cycle: the query and Ready by hand.
    l.z.LinkTimerTick();  // state 3: "#"
    ASSERT_TRUE(waitFor([&] { return l.events[Ev::OnDPHASEchange] > 0; }));
    l.z.LinkTimerTick();  // state 4: Ready
    ASSERT_TRUE(l.z.Ready());

    l.sim.setSilent(true);
    QElapsedTimer t;
    t.start();
    // One "?" goes unanswered; 2 s later the link is lost.
    const size_t fromReady = l.watch.seen.size();
    ASSERT_TRUE(waitFor([&] { return !l.z.Connected(); }));
    EXPECT_GE(t.elapsed(), 1750);
    // No later: the keep-alive, its 2 s, then the 1 ms step of the loss.
    EXPECT_EQ(l.watch.ticks(fromReady), (std::vector<int>{6, 0, 1}));
    EXPECT_FALSE(l.z.Ready());
    EXPECT_EQ(l.z.DEV(), 0u);
    EXPECT_EQ(l.connectedLog, "10");
    EXPECT_EQ(l.z.linkState(), 1);

    // Probing goes on every 2 s; the device answers again and connects.
    l.sim.setSilent(false);
    const int before = l.probes[name(GetParam())];
    t.restart();
    const size_t fromLoss = l.watch.seen.size();
    ASSERT_TRUE(waitFor([&] { return l.z.Connected(); }));
    EXPECT_GE(t.elapsed(), 1750);
    EXPECT_EQ(l.probes[name(GetParam())], before + 1);
    EXPECT_EQ(l.connectedLog, "101");
    // No later: the next probe's tick, then the 1 ms step its answer set.
    EXPECT_EQ(l.watch.ticks(fromLoss), (std::vector<int>{1, 3}));
    l.watch.checkDueTimes();
}

struct EchoCase {
    Via via;
    bool noise;
    int chunk;
};

class SimEcho : public ::testing::TestWithParam<EchoCase> {
protected:
    Link l;
};

TEST_P(SimEcho, WriteReachesTheDeviceAndItsEchoRaisesTheChange)
{
    const EchoCase c = GetParam();
    ASSERT_NO_FATAL_FAILURE(l.open(c.via));
    ASSERT_NO_FATAL_FAILURE(l.connectNow());
    l.sim.setNoise(c.noise);
    l.sim.setChunkSize(c.chunk);

    l.z.SetBRGT(77);
    EXPECT_EQ(l.z.BRGT(), 0u) << "the stored value waits for the echo";
    ASSERT_TRUE(waitFor([&] { return l.events[Ev::OnBRGTchange] == 1; }));
    EXPECT_EQ(l.z.BRGT(), 77u);
    EXPECT_EQ(l.sim.value(Reg::BRGT), 77u);

    // A per-input write after its PCHAN lands on that input only.
    l.z.SetPCHAN(3);
    ASSERT_TRUE(waitFor([&] { return l.z.PCHAN() == 3; }));
    l.z.SetPENA(false);
    ASSERT_TRUE(waitFor([&] { return l.events[Ev::OnPENAchange] == 1; }));
    EXPECT_FALSE(l.z.GetPENA());
    EXPECT_EQ(l.sim.perInput(Reg::PENA, 3), 0u);
    EXPECT_EQ(l.sim.perInput(Reg::PENA, 2), 1u);
    EXPECT_EQ(l.events[Ev::OnBRGTchange], 1);
}

INSTANTIATE_TEST_SUITE_P(Transports, SimLink, ::testing::Values(Via::Udp, Via::Tcp, Via::Pty), viaName);
INSTANTIATE_TEST_SUITE_P(Transports, SimEcho,
                         ::testing::Values(EchoCase{Via::Udp, false, 0}, EchoCase{Via::Tcp, false, 0},
                                           EchoCase{Via::Pty, false, 0}, EchoCase{Via::Udp, true, 3},
                                           EchoCase{Via::Tcp, true, 2}, EchoCase{Via::Pty, true, 1}),
                         [](const ::testing::TestParamInfo<EchoCase>& i) {
                             return std::string(name(i.param.via)) + (i.param.noise ? "_noise_chunk" + std::to_string(i.param.chunk) : "");
                         });

TEST(SimLinkUdp, DatagramFromAnotherPortIsIgnored)
{
    Link l;
    ASSERT_NO_FATAL_FAILURE(l.open(Via::Udp));
    ASSERT_NO_FATAL_FAILURE(l.connectNow());
    QUdpSocket stranger;  // the device's address, not its port
    ASSERT_TRUE(stranger.bind(QHostAddress::LocalHost, 0));
    ASSERT_NE(stranger.localPort(), l.sim.udpPort());
    stranger.writeDatagram("BRG5\r\n", QHostAddress::LocalHost, l.z.udpBoundPort());
    // The device's echo comes after the stranger's line, on the same socket:
    // once it is in, the stranger's has been read, and ignored.
    l.z.SetBRGT(9);
    ASSERT_TRUE(waitFor([&] { return l.z.BRGT() == 9; }));
    EXPECT_EQ(l.events[Ev::OnBRGTchange], 1);
}

TEST(SimLinkTcp, PeerRestartIsRecoveredAfterThePause)
{
    Link l;
    ASSERT_NO_FATAL_FAILURE(l.open(Via::Tcp));
    ASSERT_NO_FATAL_FAILURE(l.connectNow());
    // The device restarts: the connection drops. Its listener keeps the
    // port throughout (were it let go, another program could take it).
    l.sim.dropTcpClient();
    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(waitFor([&] { return !l.z.tcpActive(); }));
    EXPECT_EQ(l.z.linkState(), 0);
    // The device would take a connection at once, yet the component waits
    // its pause before trying again: no storm of connects.
    ASSERT_TRUE(waitFor([&] { return l.z.tcpActive() && l.sim.tcpClientConnected(); }));
    EXPECT_GE(t.elapsed(), TZEPH350_d::TcpRetryMs - 100);
    EXPECT_EQ(l.sim.tcpConnections(), 2);
    // And no longer: one pause, of the retry interval, by the timer's own
    // interval at its expiry.
    EXPECT_EQ(l.retryPauses, std::vector<int>{TZEPH350_d::TcpRetryMs});

    // The link comes back through the ordinary reset and probe.
    ASSERT_NO_FATAL_FAILURE(l.connectNow());
    EXPECT_EQ(l.connectedLog, "101");
    l.z.SetBRGT(55);
    ASSERT_TRUE(waitFor([&] { return l.z.BRGT() == 55; }));
}

TEST(SimLinkSwitch, ConTypeClosesTheOldTransportFirst)
{
    Link l;
    // One device on all three: TCP on the same port number as UDP, so the
    // component's one remote port serves both.
    ASSERT_TRUE(l.sim.startUdp(0));
    bool tcp = l.sim.startTcp(l.sim.udpPort());
    for (int i = 0; i < 20 && !tcp; ++i) tcp = l.sim.startUdp(0) && l.sim.startTcp(l.sim.udpPort());
    ASSERT_TRUE(tcp);
    ASSERT_TRUE(l.sim.openPty());
    l.z.SetIpLocalPort(0);
    l.z.SetIpRemoteAddress("127.0.0.1");
    l.z.SetIpRemotePort(l.sim.udpPort());
    l.z.SetPort(l.sim.ptyPath());
    ASSERT_FALSE(l.z.comPort()->Opened()) << "the port opens only with CON_RS232";

    l.z.SetConType(CON_UDP);
    ASSERT_NO_FATAL_FAILURE(l.connectNow());
    EXPECT_EQ(l.probes["udp"], 1);

    l.z.SetConType(CON_TCP);
    EXPECT_FALSE(l.z.udpActive());
    EXPECT_FALSE(l.z.Connected());
    ASSERT_TRUE(waitFor([&] { return l.z.tcpActive() && l.sim.tcpClientConnected(); }));
    ASSERT_NO_FATAL_FAILURE(l.connectNow());
    EXPECT_EQ(l.probes["tcp"], 1);

    l.z.SetConType(CON_RS232);
    EXPECT_FALSE(l.z.tcpActive());
    EXPECT_TRUE(l.z.comPort()->Opened());
    ASSERT_TRUE(waitFor([&] { return !l.sim.tcpClientConnected(); }));
    ASSERT_NO_FATAL_FAILURE(l.connectNow());
    EXPECT_EQ(l.probes["pty"], 1);

    // Each probe went out on the transport of its time only.
    EXPECT_EQ(l.probes["udp"], 1);
    EXPECT_EQ(l.probes["tcp"], 1);
    EXPECT_EQ(l.connectedLog, "10101");

    l.z.SetConType(CON_NONE);
    EXPECT_FALSE(l.z.comPort()->Opened());
    EXPECT_FALSE(l.z.linkTimer().isActive());
}
