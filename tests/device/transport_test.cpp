// The connection settings and the UDP and TCP transports on loopback.
#include "device_fixture.h"
#include "qt_wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

#include "serial/comport.h"

#include <arpa/inet.h>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

using zephtest::spin;
using zephtest::waitFor;

namespace {

double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Sent by the component after the step under test, on the same channel: a
// channel keeps its order, so once the marker is in, whatever the step sent
// is in too.
const QByteArray Marker = "marker";

// The component's own datagram socket, found among the process's
// descriptors by the port it is bound to.
int endpointOf(quint16 port)
{
    int found = -1;
    DIR* dir = ::opendir("/proc/self/fd");
    if (!dir) return -1;
    while (const dirent* e = ::readdir(dir)) {
        const int fd = std::atoi(e->d_name);
        if (e->d_name[0] < '0' || e->d_name[0] > '9' || fd == ::dirfd(dir)) continue;
        int type = 0;
        socklen_t size = sizeof type;
        sockaddr_in at{};
        socklen_t atSize = sizeof at;
        if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &size) == 0 && type == SOCK_DGRAM &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &atSize) == 0 && at.sin_family == AF_INET &&
            ntohs(at.sin_port) == port)
            found = fd;
    }
    ::closedir(dir);
    return found;
}

bool readable(int fd, int ms)
{
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) == 1;
}

// Waits until a datagram has reached the component's endpoint and the
// component has read it. No event loop runs until the datagram is queued,
// so the component cannot take it before it is seen; then the loop runs
// until the queue is empty again.
bool readByTheComponent(const TZEPH350_d& z)
{
    const int fd = endpointOf(z.udpBoundPort());
    if (fd < 0 || !readable(fd, zephtest::HangMs)) return false;
    return waitFor([&] { return !readable(fd, 0); });
}

class UdpTransport : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(peer.bind(QHostAddress::LocalHost, 0));
        rec.attach(z);
        z.SetIpLocalPort(0);
        z.SetIpRemoteAddress("127.0.0.1");
        z.SetIpRemotePort(peer.localPort());
        z.SetConType(CON_UDP);
        ASSERT_TRUE(z.udpActive());
        rec.clear();
    }
    QHostAddress self() const { return QHostAddress::LocalHost; }
    void sendFrom(QUdpSocket& s, const QByteArray& data) { s.writeDatagram(data, self(), z.udpBoundPort()); }
    // Datagrams from the component's endpoint, until `count` have come.
    // Those from any other sender are not the component's: another run's
    // component may still be sending to a port the kernel has handed out
    // again.
    QList<QByteArray> fromComponent(qsizetype count)
    {
        QList<QByteArray> got;
        waitFor([&] {
            while (peer.hasPendingDatagrams()) {
                const QNetworkDatagram d = peer.receiveDatagram();
                if (d.senderPort() == z.udpBoundPort()) got << d.data();
            }
            return got.size() >= count;
        });
        return got;
    }
    // What the component sent before the marker it is made to send now;
    // with `anySender`, whatever reached the peer, for a test of what must
    // not come from any endpoint the component has had.
    QList<QByteArray> beforeMarker(bool anySender = false)
    {
        z.SendText(Marker);
        QList<QByteArray> got;
        bool marked = false;
        EXPECT_TRUE(waitFor([&] {
            while (!marked && peer.hasPendingDatagrams()) {
                const QNetworkDatagram d = peer.receiveDatagram();
                if (!anySender && d.senderPort() != z.udpBoundPort()) continue;
                if (d.data() == Marker)
                    marked = true;
                else
                    got << d.data();
            }
            return marked;
        })) << "the marker never came";
        return got;
    }

    TZEPH350_d z;
    Recorder rec;
    QUdpSocket peer;
};

}  // namespace

TEST_F(UdpTransport, TakesOnlyTheDevicesAddressAndPort)
{
    QUdpSocket stranger;
    ASSERT_TRUE(stranger.bind(QHostAddress::LocalHost, 0));
    sendFrom(stranger, "BRG1\r\n");  // right address, other port
    ASSERT_TRUE(readByTheComponent(z));
    EXPECT_EQ(rec.events.count("OnBRGTchange"), 0);
    sendFrom(peer, "BRG2\r\n");
    ASSERT_TRUE(waitFor([&] { return z.BRGT() == 2; }));
    EXPECT_EQ(rec.events.count("OnBRGTchange"), 1);
}

TEST_F(UdpTransport, SenderAddressIsComparedAsText)
{
    z.SetIpRemoteAddress("127.000.0.1");
    sendFrom(peer, "BRG7\r\n");
    ASSERT_TRUE(readByTheComponent(z));
    EXPECT_EQ(z.BRGT(), 0u);
}

TEST_F(UdpTransport, LongDatagramAndNul)
{
    QByteArray big(10000, 'x');
    big.replace(8192 - 8, 8, "\r\nCON9\r\n");  // the line ends exactly at byte 8,192
    big.replace(8192, 6, "COL1\r\n");           // past the cut: never seen
    sendFrom(peer, big);
    ASSERT_TRUE(waitFor([&] { return z.CONTR() == 9; }));
    sendFrom(peer, QByteArray("HUE4\r\n\0BLK5\r\n", 14));
    ASSERT_TRUE(waitFor([&] { return z.HUE() == 4; }));
    // A datagram is parsed whole at once: what lies past the cut or the NUL
    // would have been parsed by now.
    EXPECT_EQ(z.COLOR(), 0u);
    EXPECT_EQ(z.BLKLV(), 0u);
}

// With a broadcast address as the device's, commands go out as broadcasts
// (here on loopback's own) and no reply is taken: no sender has that
// address.
TEST(UdpBroadcast, CommandsGoOutAndNoReplyIsTaken)
{
    QUdpSocket peer;
    ASSERT_TRUE(peer.bind(QHostAddress::AnyIPv4, 0));
    TZEPH350_d z;
    QStringList errors;
    z.onUdpSendError = [&](const QString& m) { errors << m; };
    z.SetIpLocalPort(0);
    z.SetIpRemoteAddress("127.255.255.255");
    z.SetIpRemotePort(peer.localPort());
    z.SetConType(CON_UDP);
    ASSERT_TRUE(z.udpActive());
    z.SendText("?");
    QNetworkDatagram got;
    ASSERT_TRUE(waitFor([&] {
        while (peer.hasPendingDatagrams()) {
            got = peer.receiveDatagram();
            if (got.senderPort() == z.udpBoundPort()) return true;  // the component's, not a stray one
        }
        return false;
    }));
    EXPECT_EQ(got.data(), "?");
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(z.udpActive());
    peer.writeDatagram("BRG5\r\n", got.senderAddress(), quint16(got.senderPort()));
    ASSERT_TRUE(readByTheComponent(z));
    EXPECT_EQ(z.BRGT(), 0u);
}

// A reply's handler may close the endpoint it came through (here by
// switching the transport off), and open it again.
TEST_F(UdpTransport, HandlerClosesAndReopensTheEndpointItsReplyCameThrough)
{
    int changes = 0;
    z.setHandler(TZEPH350_d::Event::OnBRGTchange, [&](TZEPH350_d* s, int) {
        ++changes;
        s->SetConType(CON_NONE);
        if (changes == 1) s->SetConType(CON_UDP);
    });
    sendFrom(peer, "BRG1\r\n");
    ASSERT_TRUE(waitFor([&] { return changes == 1; }));
    spin(20);  // whatever the handler left queued runs first
    ASSERT_TRUE(z.udpActive());  // open again, on a port of its own
    sendFrom(peer, "BRG2\r\n");
    ASSERT_TRUE(waitFor([&] { return changes == 2; }));
    spin(20);
    EXPECT_EQ(z.BRGT(), 2u);
    EXPECT_FALSE(z.udpActive());
}

// Datagrams that queue up before the event loop runs are each read and
// parsed, in order.
TEST_F(UdpTransport, QueuedDatagramsAreAllRead)
{
    for (const char* line : {"PCH2\r\n", "PEN1\r\n", "PCH3\r\n", "BRG4\r\n"}) sendFrom(peer, line);
    ASSERT_TRUE(waitFor([&] { return z.BRGT() == 4; }));
    EXPECT_EQ(rec.events, (QStringList{"OnRecString", "OnPCHANchange", "OnRecString", "OnPENAchange", "OnRecString",
                                       "OnPCHANchange", "OnRecString", "OnBRGTchange"}));
    EXPECT_EQ(z.perInputEntry(zeph::Reg::PENA, 2), 1u);
    EXPECT_EQ(z.perInputEntry(zeph::Reg::PENA, 3), 0u);
}

// A text longer than one datagram carries is refused before it is sent:
// the endpoint stays open, no error is reported as a socket error would
// be, and the next command goes out.
TEST_F(UdpTransport, TextLongerThanADatagramIsRefusedAndTheLinkStays)
{
    QStringList errors;
    z.onUdpSendError = [&](const QString& m) { errors << m; };
    EXPECT_FALSE(z.SendText(QByteArray(TZEPH350_d::UdpDatagramMax + 1, '7')));
    EXPECT_TRUE(z.udpActive());
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(z.SendText(QByteArray(TZEPH350_d::UdpDatagramMax, '8')));  // the largest that fits goes
    EXPECT_TRUE(z.SendText("128B"));
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(z.udpActive());
    // The refused text would have gone first.
    const QList<QByteArray> got = fromComponent(2);
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0], QByteArray(TZEPH350_d::UdpDatagramMax, '8'));
    EXPECT_EQ(got[1], "128B");
}

TEST_F(UdpTransport, LocalPortWriteRebindsEvenWithTheSameValue)
{
    z.SetIpLocalPort(0);
    EXPECT_TRUE(z.udpActive());
    EXPECT_EQ(rec.events, QStringList{"OnIpLocalPortchange"});
    z.setLinkState(5);
    z.SetIpLocalPort(0);
    EXPECT_EQ(z.linkState(), 0);  // closed and opened again
    z.setLinkState(5);
    z.SetIpRemotePort(z.IpRemotePort());  // same value: only the event
    EXPECT_EQ(z.linkState(), 5);
    EXPECT_EQ(rec.events.count("OnIpRemotePortchange"), 1);
    z.SetIpLocalPort(70000);  // not a port: the endpoint stays closed
    EXPECT_FALSE(z.udpActive());
}

TEST_F(UdpTransport, SendErrorClosesAndReachesTheHook)
{
    QStringList errors;
    z.onUdpSendError = [&](const QString& m) { errors << m; };
    z.SetIpRemoteAddress("::1");  // an IPv6 peer for an IPv4 endpoint: the socket refuses
    z.SendText("?");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_FALSE(errors.first().isEmpty());
    EXPECT_FALSE(z.udpActive());
    z.SetIpRemoteAddress("not an address");
    errors.clear();
    z.SendText("?");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_FALSE(z.udpActive());
    z.SendText("?");  // later sends do nothing
    EXPECT_EQ(errors.size(), 1);
    z.SetIpRemoteAddress("127.0.0.1");
    EXPECT_TRUE(z.udpActive());
}

// A device port outside 0..65535 is no port: the endpoint stays closed as
// for an unusable local port, rather than sending to the port cut to 16
// bits and never accepting a reply from it.
TEST_F(UdpTransport, RemotePortThatIsNoPortKeepsTheEndpointClosed)
{
    const quint16 good = peer.localPort();
    z.SetIpRemotePort(int32_t(good) + 65536);
    EXPECT_EQ(z.IpRemotePort(), int32_t(good) + 65536);
    EXPECT_FALSE(z.udpActive());
    z.SendCode(zeph::Reg::DEV);  // a query goes out whatever the link's state
    z.SetIpRemotePort(-1);
    EXPECT_FALSE(z.udpActive());
    z.SendCode(zeph::Reg::DEV);
    z.SetIpRemotePort(good);
    ASSERT_TRUE(z.udpActive());
    // Nothing reached the peer before the marker sent now, from this
    // endpoint or an earlier one.
    EXPECT_EQ(beforeMarker(true), QList<QByteArray>{});
}

TEST(TcpTransport, RemotePortThatIsNoPortNeverConnects)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    TZEPH350_d z;
    z.SetIpRemoteAddress("127.0.0.1");
    z.SetIpRemotePort(int32_t(server.serverPort()) + 65536);
    z.SetConType(CON_TCP);
    EXPECT_FALSE(z.tcpActive());
    EXPECT_FALSE(z.tcpConnecting());
    // A connection the test makes now queues behind any the component made
    // to the port cut to 16 bits: the first the server takes is the test's.
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, server.serverPort());
    ASSERT_TRUE(waitFor([&] {
        return probe.state() == QAbstractSocket::ConnectedState && server.hasPendingConnections();
    }));
    const QTcpSocket* first = server.nextPendingConnection();
    EXPECT_EQ(first->peerPort(), probe.localPort());
}

TEST_F(UdpTransport, OneDatagramPerCommand)
{
    z.SetForceConn(true);
    z.LinkTimerTick();
    z.SetBRGT(128);
    z.SetOFMT(3);
    z.SetAUTOFRAME(4294967295u);  // the longest text a register write makes
    z.SendCode(zeph::Reg::DEV);
    EXPECT_EQ(beforeMarker(), (QList<QByteArray>{"128B", "3F", "4294967295af", "?"}));
}

TEST(TcpTransport, ConnectsSendsReceivesAndRefusesLongTexts)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    TZEPH350_d z;
    // What the link machine itself writes on the stream: its first probe is
    // due 5 s after the transport opened, before the texts below only on a
    // machine that slow.
    QByteArray linkSent;
    z.setHandler(TZEPH350_d::Event::OnSentString, [&](TZEPH350_d* s, int) {
        if (s->tcpActive()) linkSent += s->sentString.toLatin1();
    });
    z.SetIpRemoteAddress("127.0.0.1");
    z.SetIpRemotePort(server.serverPort());
    z.SetConType(CON_TCP);
    EXPECT_TRUE(z.tcpConnecting());
    ASSERT_TRUE(waitFor([&] { return server.hasPendingConnections() && z.tcpActive(); }));
    EXPECT_FALSE(z.tcpConnecting());
    QTcpSocket* peer = server.nextPendingConnection();
    EXPECT_FALSE(z.SendText(QByteArray(8193, 'A')));  // refused whole
    z.SendText("?");
    z.SendText(Marker);
    QByteArray got;
    ASSERT_TRUE(waitFor([&] {
        got += peer->readAll();
        return got.contains(Marker);
    }));
    EXPECT_EQ(got.left(got.indexOf(Marker)), linkSent + "?");
    peer->write("BRG3\r\nCO");
    peer->write("N4\r\n");
    ASSERT_TRUE(waitFor([&] { return z.CONTR() == 4; }));
    EXPECT_EQ(z.BRGT(), 3u);
}

// More than one read's worth arriving at once is read to its end, each
// reply once and in order.
TEST(TcpTransport, BurstLongerThanTheBufferIsReadWhole)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    TZEPH350_d z;
    std::vector<uint32_t> seen;
    z.setHandler(TZEPH350_d::Event::OnBRGTchange, [&](TZEPH350_d* s, int) { seen.push_back(s->BRGT()); });
    z.SetIpRemoteAddress("127.0.0.1");
    z.SetIpRemotePort(server.serverPort());
    z.SetConType(CON_TCP);
    ASSERT_TRUE(waitFor([&] { return server.hasPendingConnections() && z.tcpActive(); }));
    QTcpSocket* peer = server.nextPendingConnection();
    QByteArray burst;
    for (int i = 0; i < 3000; ++i) burst += "BRG" + QByteArray::number(i) + "\r\n";
    ASSERT_GT(burst.size(), 3 * TZEPH350_d::IoBufferSize);
    peer->write(burst);
    peer->write("CON1\r\n");  // after the burst on the same stream
    ASSERT_TRUE(waitFor([&] { return z.CONTR() == 1; }));
    ASSERT_EQ(seen.size(), 3000u);
    for (uint32_t i = 0; i < 3000; ++i) ASSERT_EQ(seen[i], i);
}

TEST(TcpTransport, RefusedConnectionRetriesAfterAPauseWithoutSpinning)
{
    // A port that refuses at once: bound, not listening. It stays the
    // test's own throughout; a port given back could be taken meanwhile by
    // another test run, whose listener would then take these connections.
    struct Socket {
        int fd;
        ~Socket()
        {
            if (fd >= 0) ::close(fd);
        }
    } refusing{::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)};
    ASSERT_GE(refusing.fd, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t atSize = sizeof at;
    ASSERT_EQ(::bind(refusing.fd, reinterpret_cast<const sockaddr*>(&at), sizeof at), 0);
    ASSERT_EQ(::getsockname(refusing.fd, reinterpret_cast<sockaddr*>(&at), &atSize), 0);
    const quint16 port = ntohs(at.sin_port);
    TZEPH350_d z;
    // Each end of the pause: the pause it was (the retry timer's interval),
    // and whether the connection was up by the next look.
    std::vector<int> pauses;
    QObject::connect(&z.tcpRetryTimer(), &QTimer::timeout, [&] { pauses.push_back(z.tcpRetryTimer().interval()); });
    z.SetIpRemoteAddress("127.0.0.1");
    z.SetIpRemotePort(port);
    const double before = cpuMs();
    z.SetConType(CON_TCP);
    spin(1500);
    const double used = cpuMs() - before;
    EXPECT_LT(used, 300.0);  // a retry loop without a pause burns the whole 1.5 s
    EXPECT_GE(pauses.size(), 1u) << "tried again after a pause";
    // The listener appears: the next retry connects. One may be on its way
    // already and refused, so it is the first or the second after now.
    ASSERT_EQ(::listen(refusing.fd, 8), 0);
    QTcpServer server;
    ASSERT_TRUE(server.setSocketDescriptor(refusing.fd));
    refusing.fd = -1;  // the server's now
    const size_t pausesBeforeListening = pauses.size();
    EXPECT_TRUE(waitFor([&] { return z.tcpActive(); }));
    EXPECT_LE(pauses.size() - pausesBeforeListening, 2u);
    // The peer going away is recovered too, on the first retry.
    QTcpSocket* peer = nullptr;
    ASSERT_TRUE(waitFor([&] { return (peer = server.nextPendingConnection()) != nullptr; }));
    peer->abort();
    EXPECT_TRUE(waitFor([&] { return !z.tcpActive(); }));
    const size_t pausesBeforeLoss = pauses.size();
    EXPECT_TRUE(waitFor([&] { return z.tcpActive(); }));
    EXPECT_EQ(pauses.size() - pausesBeforeLoss, 1u);
    // Each pause was the retry pause, and no longer: the timer's own
    // interval at its expiry, however late a loaded machine let it come.
    for (size_t i = 0; i < pauses.size(); ++i) EXPECT_EQ(pauses[i], TZEPH350_d::TcpRetryMs) << "pause " << i;
}

TEST(ConnectionSwitch, ClosesTheOldTransportFirst)
{
    TZEPH350_d z;
    Recorder rec;
    rec.attach(z);
    z.SetIpLocalPort(0);
    z.SetIpRemoteAddress("127.0.0.1");
    z.SetConType(CON_UDP);
    ASSERT_TRUE(z.udpActive());
    z.SetConType(CON_RS232);  // no port name: nothing opens
    EXPECT_FALSE(z.udpActive());
    EXPECT_FALSE(z.comPort()->Opened());
    EXPECT_TRUE(z.linkTimer().isActive());
    z.SetConType(CON_NONE);
    EXPECT_FALSE(z.linkTimer().isActive());
    EXPECT_EQ(rec.events.count("OnConTypechange"), 3);
}

TEST(SerialTransport, PseudoTerminalCarriesBothWaysAndSamePortReopens)
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const QString slave = QString::fromLocal8Bit(ptsname(master));
    TZEPH350_d z;
    // What the component writes on the port (see the TCP test).
    QByteArray sent;
    z.setHandler(TZEPH350_d::Event::OnSentString, [&](TZEPH350_d* s, int) {
        if (s->comPort()->Opened()) sent += s->sentString.toLatin1();
    });
    z.SetConType(CON_RS232);
    z.SetPort(slave);  // a path is used as it is
    ASSERT_TRUE(z.comPort()->Opened());
    ASSERT_EQ(::write(master, "BRG5\r\n", 6), 6);
    EXPECT_TRUE(waitFor([&] { return z.BRGT() == 5; }));
    z.SetForceConn(true);
    z.LinkTimerTick();
    const QByteArray linkSent = sent;  // the link's own probe, on a machine slow enough
    z.SetOFMT(3);
    z.SendText(Marker);
    QByteArray got;
    EXPECT_TRUE(waitFor([&] {
        char b[64];
        const ssize_t n = ::read(master, b, sizeof b);
        if (n > 0) got.append(b, n);
        return got.contains(Marker);
    }));
    EXPECT_EQ(got.left(got.indexOf(Marker)), linkSent + "3F");
    z.SetForceConn(false);
    z.setLinkState(5);
    z.SetPort(slave);  // the same name: closed and opened again
    EXPECT_EQ(z.linkState(), 0);
    EXPECT_TRUE(z.comPort()->Opened());
    z.SetIpLocalPort(0);
    z.SetIpRemoteAddress("127.0.0.1");
    z.SetConType(CON_UDP);  // switching away closes the port
    EXPECT_FALSE(z.comPort()->Opened());
    z.SetConType(CON_NONE);
    ::close(master);
}
