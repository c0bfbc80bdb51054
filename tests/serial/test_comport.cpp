// TComPort over a pseudo-terminal: the test holds the master side and maps
// "COM5" to the slave through comports.ini in a temporary working directory.
#include "serial/comport.h"
#include "serial/comport_p.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/syscall.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

QString SystemText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// The ids of this process's threads. A thread that has been joined can
// still be listed for a moment (the kernel ends the join before it takes
// the thread off the list), so tests name the threads they look for and
// wait for those to go, rather than count.
std::set<int> Threads()
{
    std::set<int> ids;
    for (const QString& id : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) ids.insert(id.toInt());
    return ids;
}

// The threads listed now that were not in `before`, and not `besides`.
std::set<int> NewThreads(const std::set<int>& before, int besides = 0)
{
    std::set<int> added;
    for (int id : Threads())
        if (!before.count(id) && id != besides) added.insert(id);
    return added;
}

double CpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// The deadline only ends a wait that would otherwise hang: on sound code the
// condition comes first, however loaded the machine.
template <class Pred>
bool WaitFor(Pred pred, int ms = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!pred()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Turns a step that would hang into a failure: unless stop() comes within
// `limit`, `rescue` runs on the watchdog's own thread (and may go on until
// stopping()). On sound code the step returns long before; nothing of a
// passing test depends on the limit.
class Watchdog {
public:
    Watchdog(std::chrono::seconds limit, std::function<void(const Watchdog&)> rescue)
        : thread_([this, limit, rescue = std::move(rescue)] {
              {
                  std::unique_lock lock(mutex_);
                  if (wake_.wait_for(lock, limit, [this] { return stop_; }))
                      return;
              }
              fired_ = true;
              rescue(*this);
          })
    {
    }
    ~Watchdog() { stop(); }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    void stop()
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }
    bool stopping() const
    {
        std::lock_guard lock(mutex_);
        return stop_;
    }
    bool fired() const { return fired_; }

private:
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::atomic<bool> fired_{false};
    std::thread thread_;  // last: it starts once the rest is in place
};

// What "returns promptly" means for a Write of far more than the line takes
// at once, and for a Close while data keeps arriving (from the event loop,
// from inside the receive callback, which first waits for the next data,
// or by destroying the port). Returning promptly is the behaviour, so both
// are bounded from above, far beyond what they take on a loaded machine:
// beside four busy cores (tools/stress -n 30 -b 4) the two Writes took at
// most 6.4 ms together and a Close at most 7.7 ms, so the margins are 31
// and 130 times that. A Write that blocks for a second, or a Close that
// stalls for three, fails.
constexpr auto PromptWrite = 200ms;
constexpr auto PromptClose = 1000ms;

// Lets bytes written to the master reach the slave's queue while the main
// thread serves no hand-over, so that they are read as one group.
void Settle() { std::this_thread::sleep_for(30ms); }

class PtyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master_, 0) << std::strerror(errno);
        ASSERT_EQ(grantpt(master_), 0);
        ASSERT_EQ(unlockpt(master_), 0);
        slave_ = QString::fromLocal8Bit(ptsname(master_));
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
        ASSERT_TRUE(dir_.isValid());
        oldCwd_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir_.path()));
        WriteMap("; test ports\n\nCOM5=" + slave_ + "\n");
    }

    void TearDown() override
    {
        QDir::setCurrent(oldCwd_);
        CloseMaster();
    }

    void WriteMap(const QString& text)
    {
        QFile f(dir_.filePath("comports.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }

    void CloseMaster()
    {
        if (master_ >= 0)
            ::close(master_);
        master_ = -1;
    }

    void WriteMaster(const QByteArray& data)
    {
        ASSERT_EQ(::write(master_, data.constData(), size_t(data.size())), data.size());
    }

    // Reads from the master until `size` bytes came or `ms` passed.
    QByteArray ReadMaster(qsizetype size, int ms = 2000)
    {
        QByteArray got;
        QElapsedTimer timer;
        timer.start();
        while (got.size() < size && timer.elapsed() < ms) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 10) > 0) {
                char buf[4096];
                const ssize_t n = ::read(master_, buf, sizeof buf);
                if (n > 0)
                    got.append(buf, n);
            }
        }
        return got;
    }

    // The slave's termios, read through the master.
    termios SlaveTermios()
    {
        termios tio{};
        EXPECT_EQ(tcgetattr(master_, &tio), 0);
        return tio;
    }

    int master_ = -1;
    QString slave_;
    QTemporaryDir dir_;
    QString oldCwd_;
};

// ---------------------------------------------------------------------------

TEST_F(PtyTest, DevicePathMapsComNames)
{
    WriteMap("; adapters\n# another comment\n\n  COM3 = /dev/ttyUSB0  \nCOM3=/dev/ttyUSB9\n"
             "COM12=/dev/ttyACM1\n");
    const struct {
        const char* name;
        QString path;
    } cases[] = {
        {"COM1", "/dev/ttyS0"},
        {"COM10", "/dev/ttyS9"},
        {"\\\\.\\COM10", "/dev/ttyS9"},
        {"COM99", "/dev/ttyS98"},
        {"COM3", "/dev/ttyUSB0"},  // the first mapping line wins
        {"\\\\.\\COM3", "/dev/ttyUSB0"},
        {"COM12", "/dev/ttyACM1"},
        {"/dev/ttyUSB4", "/dev/ttyUSB4"},
        {"COM0", ""},
        {"COM100", ""},
        {"com1", ""},
        {"COM", ""},
        {"COM1x", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TComPort::DevicePath(c.name), c.path) << c.name;
}

// A map that is not a small regular file is not read: a FIFO would block
// the open for ever, and an oversized file is left alone. The default
// mapping still holds.
TEST_F(PtyTest, DevicePathReadsOnlyASmallRegularMap)
{
    const QString map = dir_.filePath("comports.ini");
    ASSERT_TRUE(QFile::remove(map));
    ASSERT_EQ(::mkfifo(QFile::encodeName(map).constData(), 0600), 0) << std::strerror(errno);
    EXPECT_EQ(TComPort::DevicePath("COM5"), "/dev/ttyS4");
    ASSERT_TRUE(QFile::remove(map));

    WriteMap("COM5=/dev/ttyUSB7\n");
    ASSERT_EQ(::truncate(QFile::encodeName(map).constData(), TComPort::MaxPortMapBytes + 1), 0);
    EXPECT_EQ(TComPort::DevicePath("COM5"), "/dev/ttyS4");
    ASSERT_EQ(::truncate(QFile::encodeName(map).constData(), TComPort::MaxPortMapBytes), 0);
    EXPECT_EQ(TComPort::DevicePath("COM5"), "/dev/ttyUSB7");
}

// The line parameters as termios flags. Checked on the settings themselves:
// a pseudo-terminal forces CS8 and clears PARENB whatever it is given.
TEST(LineSettings, ParametersBecomeTermiosFlags)
{
    const struct {
        uint32_t baud;
        uint8_t bits;
        TParity parity;
        TStopBit stop;
        int err;
        speed_t speed;
        tcflag_t size;
        tcflag_t parityFlags;
        bool twoStop;
    } cases[] = {
        {9600, 8, ptNONE, sbONE, 0, B9600, CS8, 0, false},
        {115200, 7, ptEVEN, snTWO, 0, B115200, CS7, PARENB, true},
        {1200, 5, ptODD, sbONE5, 0, B1200, CS5, PARENB | PARODD, true},
        {57600, 8, ptMARK, sbONE, 0, B57600, CS8, PARENB | PARODD | CMSPAR, false},
        {19200, 6, ptSPACE, sbONE, 0, B19200, CS6, PARENB | CMSPAR, false},
        {921600, 8, ptNONE, sbONE, 0, B921600, CS8, 0, false},
        {14400, 8, ptNONE, sbONE, EINVAL, 0, 0, 0, false},
        {0, 8, ptNONE, sbONE, EINVAL, 0, 0, 0, false},
        {9600, 4, ptNONE, sbONE, EINVAL, 0, 0, 0, false},
        {9600, 9, ptNONE, sbONE, EINVAL, 0, 0, 0, false},
        {9600, 8, TParity(5), sbONE, EINVAL, 0, 0, 0, false},
        {9600, 8, ptNONE, TStopBit(3), EINVAL, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.baud << " " << int(c.bits) << " " << int(c.parity)
                                        << " " << int(c.stop));
        // Start from a cooked terminal with flow control, as a port may be left.
        termios tio{};
        tio.c_iflag = ICRNL | IXON | IXOFF | INPCK | ISTRIP;
        tio.c_oflag = OPOST | ONLCR;
        tio.c_cflag = CS7 | PARENB | CSTOPB | CRTSCTS | HUPCL | B38400;
        tio.c_lflag = ICANON | ECHO | ISIG | IEXTEN;
        ASSERT_EQ(zeph_serial::ApplyLineSettings(tio, c.baud, c.bits, c.parity, c.stop), c.err);
        if (c.err)
            continue;
        EXPECT_EQ(cfgetospeed(&tio), c.speed);
        EXPECT_EQ(cfgetispeed(&tio), c.speed);
        EXPECT_EQ(tio.c_cflag & CSIZE, c.size);
        EXPECT_EQ(tio.c_cflag & (PARENB | PARODD | CMSPAR), c.parityFlags);
        EXPECT_EQ((tio.c_cflag & CSTOPB) != 0, c.twoStop);
        EXPECT_EQ(tio.c_cflag & (CRTSCTS | HUPCL), 0u);
        EXPECT_EQ(tio.c_cflag & (CLOCAL | CREAD), tcflag_t(CLOCAL | CREAD));
        EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | IXANY | INPCK | ICRNL | ISTRIP), 0u);
        EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
        EXPECT_EQ(tio.c_oflag & OPOST, 0u);
        EXPECT_EQ(tio.c_cc[VMIN], 1);
        EXPECT_EQ(tio.c_cc[VTIME], 0);
    }
}

// What the terminal keeps of them after Open (all but CSIZE and PARENB).
TEST_F(PtyTest, OpenAppliesTheLineSettings)
{
    const struct {
        uint32_t baud;
        TParity parity;
        TStopBit stop;
        speed_t speed;
        tcflag_t kept;  // PARODD, CMSPAR, CSTOPB
    } cases[] = {
        {9600, ptNONE, sbONE, B9600, 0},  // the starting values
        {115200, ptODD, snTWO, B115200, PARODD | CSTOPB},
        {1200, ptSPACE, sbONE5, B1200, CMSPAR | CSTOPB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.baud);
        TComPort port;
        port.SetPort("COM5");
        if (c.baud != 9600) {
            port.Baud = c.baud;
            port.Parity = c.parity;
            port.StopBits = c.stop;
        }
        ASSERT_NO_THROW(port.Open());
        const termios tio = SlaveTermios();
        EXPECT_EQ(cfgetospeed(&tio), c.speed);
        EXPECT_EQ(tio.c_cflag & (PARODD | CMSPAR | CSTOPB), c.kept);
        EXPECT_EQ(tio.c_cflag & CSIZE, tcflag_t(CS8));
        EXPECT_EQ(tio.c_cflag & CRTSCTS, 0u);
        EXPECT_EQ(tio.c_cflag & (CLOCAL | CREAD), tcflag_t(CLOCAL | CREAD));
        EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | IXANY | INPCK | ICRNL), 0u);
        EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u);
        EXPECT_EQ(tio.c_oflag & OPOST, 0u);
        port.Close();
    }
}

TEST_F(PtyTest, RawModeDeliversEveryByteAsOneGroup)
{
    TComPort port;
    port.SetPort("COM5");
    port.ReceiveMode = rmRAW;
    std::vector<QByteArray> groups;
    port.ReceiveCallBack = [&](const QByteArray& d) { groups.push_back(d); };
    port.Open();

    // NUL, CR, LF, ^C, XON, XOFF, DEL and a high byte must pass untouched.
    const QByteArray data("A\0B\0\0\r\n\x03\x11\x13\x7f\xffZ", 14);
    WriteMaster(data);
    Settle();
    ASSERT_TRUE(WaitFor([&] { return !groups.empty(); }));
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0], data);
    EXPECT_EQ(ReadMaster(1, 50), QByteArray()) << "the port echoed";

    WriteMaster(QByteArray("\0", 1));
    ASSERT_TRUE(WaitFor([&] { return groups.size() == 2; }));
    EXPECT_EQ(groups[1], QByteArray("\0", 1));
}

TEST_F(PtyTest, TerminatedModeDeliversOnePiecePerGroup)
{
    const struct {
        const char* terminator;
        QByteArray first;
        QByteArray piece1;
        QByteArray next;
        QByteArray piece2;
    } cases[] = {
        {"#13#10", "AB\r\nCD\r\n", "AB\r\n", "E", "CD\r\n"},
        {"#0", QByteArray("X\0Y\0", 4), QByteArray("X\0", 2), "Z", QByteArray("Y\0", 2)},
        {"#59", "a;b", "a;", ";", "b;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.terminator);
        TComPort port;
        port.SetPort("COM5");
        port.SetTerminator(c.terminator);
        std::vector<QByteArray> pieces;
        port.ReceiveCallBack = [&](const QByteArray& d) { pieces.push_back(d); };
        port.Open();

        WriteMaster(c.first);
        Settle();
        ASSERT_TRUE(WaitFor([&] { return !pieces.empty(); }));
        EXPECT_FALSE(WaitFor([&] { return pieces.size() > 1; }, 60));
        ASSERT_EQ(pieces.size(), 1u);
        EXPECT_EQ(pieces[0], c.piece1);

        WriteMaster(c.next);
        ASSERT_TRUE(WaitFor([&] { return pieces.size() == 2; }));
        EXPECT_EQ(pieces[1], c.piece2);
        port.Close();
    }
}

TEST_F(PtyTest, EmptyTerminatorDeliversNoEmptyPieces)
{
    TComPort port;
    port.SetPort("COM5");
    EXPECT_THROW(port.SetTerminator("#"), EComError);
    int calls = 0;
    port.ReceiveCallBack = [&](const QByteArray&) { ++calls; };
    port.Open();
    WriteMaster("AB");
    EXPECT_FALSE(WaitFor([&] { return calls > 0; }, 150));
}

TEST(TerminatorText, Conversions)
{
    const QString illegal = QStringLiteral(
        "Illegal terminator string.\rformat : #<asciicode>#<asciicode>#<...>\rexample: #13#10");
    const QString empty = QStringLiteral("Terminator string cannot be empty!");
    const struct {
        const char* text;
        QString readBack;  // Terminator() afterwards
        QString error;     // empty: no exception
    } cases[] = {
        {"#13", "#13", ""},
        {"#13#10", "#13#10", ""},
        {"#0#255", "#0#255", ""},
        {"#65#66#", "#65#66", ""},
        {"#1a", "#13#10", illegal},
        {"#256", "#13#10", illegal},
        {"#-1", "#13#10", illegal},
        {"#+13", "#13#10", illegal},
        {"# 13", "#13#10", illegal},
        {"#13##10", "#13#10", illegal},
        {"#0x0D", "#13#10", illegal},
        {"#", "", empty},
        {"", "", empty},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TComPort port;
        port.SetTerminator("#59");  // something other than CR LF beforehand
        QString message;
        try {
            port.SetTerminator(c.text);
        } catch (const EComError& e) {
            message = e.Message();
            EXPECT_EQ(QString::fromStdString(e.what()), message);
        }
        EXPECT_EQ(message, c.error);
        EXPECT_EQ(port.Terminator(), c.readBack);
    }
    EXPECT_EQ(TComPort().Terminator(), "#13#10");
}

TEST_F(PtyTest, WriteSendsTheTextUnchanged)
{
    TComPort port;
    port.SetPort("COM5");
    port.Open();
    port.Write("PING\r");
    port.Write("A\nB\0C");
    EXPECT_EQ(ReadMaster(8), QByteArray("PING\rA\nB"));

    // Far more than the terminal takes at once: Write returns at once and
    // the reader thread sends the rest, in order, as the other end reads.
    // Nothing reads the other end before both Writes have returned, so a
    // Write that waited for it would never return; the watchdog reads it
    // then, to end the test with a failure instead of a hang.
    QByteArray big(300000, Qt::Uninitialized);
    for (qsizetype i = 0; i < big.size(); ++i)
        big[i] = char('a' + i % 23);
    Watchdog dog(20s, [this](const Watchdog& d) {
        while (!d.stopping())
            ReadMaster(1 << 20, 10);
    });
    const auto start = std::chrono::steady_clock::now();
    port.Write(big.left(100000));
    port.Write(big.mid(100000));
    const auto took = std::chrono::steady_clock::now() - start;
    dog.stop();
    EXPECT_FALSE(dog.fired()) << "Write waited for the other end to read";
    EXPECT_LT(took, PromptWrite) << std::chrono::duration<double, std::milli>(took).count() << " ms";
    const QByteArray got = ReadMaster(big.size(), 20000);
    EXPECT_EQ(got.size(), big.size());
    EXPECT_TRUE(got == big);
}

TEST_F(PtyTest, WriteWhileClosedSendsNothing)
{
    TComPort port;
    port.SetPort("COM5");
    port.Write("LOST\r");  // never opened: not kept for later either
    port.Open();
    port.Close();
    port.Write("AFTER\r");
    port.Open();
    EXPECT_EQ(ReadMaster(1, 100), QByteArray());
}

TEST_F(PtyTest, OpenAndCloseEvents)
{
    TComPort port;
    port.SetPort("COM5");
    int opens = 0, closes = 0;
    port.OnPortOpen = [&](TComPort* s) { EXPECT_EQ(s, &port); EXPECT_TRUE(s->Opened()); ++opens; };
    port.OnPortClose = [&](TComPort* s) { EXPECT_EQ(s, &port); EXPECT_FALSE(s->Opened()); ++closes; };
    port.Open();
    port.Open();  // already open: nothing
    EXPECT_TRUE(port.Opened());
    port.Close();
    port.Close();
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(closes, 1);
    port.Open();  // the port is free again after Close
    EXPECT_EQ(opens, 2);
}

TEST_F(PtyTest, OpenFailuresNameThePortAndTheSystemError)
{
    QFile plain(dir_.filePath("plain.txt"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    WriteMap("COM7=" + dir_.filePath("no-such-device") + "\nCOM8=" + plain.fileName() +
             "\nCOM5=" + slave_ + "\n");
    const struct {
        const char* port;
        uint32_t baud;
        uint8_t bits;
        int err;
    } cases[] = {
        {"COM7", 9600, 8, ENOENT},
        {"COMX", 9600, 8, ENOENT},  // a name that maps to nothing
        {"COM8", 9600, 8, ENOTTY},  // not a terminal
        {"COM5", 14400, 8, EINVAL},  // a rate termios cannot name
        {"COM5", 9600, 9, EINVAL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port);
        TComPort port;
        port.SetPort(c.port);
        port.Baud = c.baud;
        port.DataBits = c.bits;
        bool opened = false;
        port.OnPortOpen = [&](TComPort*) { opened = true; };
        QString message;
        try {
            port.Open();
        } catch (const EComError& e) {
            message = e.Message();
        }
        EXPECT_EQ(message, "TCOMPORT : cannot open " + QString(c.port) + "\r" + SystemText(c.err));
        EXPECT_FALSE(port.Opened());
        EXPECT_FALSE(opened);
    }
    // A failed open leaves the device free.
    TComPort port;
    port.SetPort("COM5");
    EXPECT_NO_THROW(port.Open());
}

TEST_F(PtyTest, SecondOpenOfTheSamePortIsBusy)
{
    TComPort first, second;
    first.SetPort("COM5");
    second.SetPort("\\\\.\\COM5");
    first.Open();
    QString message;
    try {
        second.Open();
    } catch (const EComError& e) {
        message = e.Message();
    }
    EXPECT_EQ(message, "TCOMPORT : cannot open \\\\.\\COM5\r" + SystemText(EBUSY));
    EXPECT_FALSE(second.Opened());

    // The terminal itself is claimed exclusively. Root passes that claim, so
    // there the flag is read back instead of relying on the refusal.
    int fd = ::open(QFile::encodeName(slave_).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        EXPECT_EQ(errno, EBUSY);
    } else {
        int excl = 0;
        ASSERT_EQ(::ioctl(fd, TIOCGEXCL, &excl), 0);
        EXPECT_EQ(excl, 1);
        first.Close();
        ASSERT_EQ(::ioctl(fd, TIOCGEXCL, &excl), 0);
        EXPECT_EQ(excl, 0) << "the claim outlived Close";
        ::close(fd);
    }
    first.Close();
    EXPECT_NO_THROW(second.Open());
    EXPECT_TRUE(second.Opened());
}

// A writer floods the master while the port is closed, from the main loop,
// from inside the receive callback, or by destroying the port. The writer
// stops only after the close, so a close that waited for the line to go
// quiet would never return: a watchdog stops the writer then, and the test
// fails instead of hanging.
TEST_F(PtyTest, CloseWhileDataKeepsArrivingReturnsPromptly)
{
    enum How { FromLoop, FromCallback, ByDestroying };
    for (How how : {FromLoop, FromCallback, ByDestroying}) {
        SCOPED_TRACE(int(how));
        const std::set<int> before = Threads();
        std::atomic<bool> stopWriter{false};
        std::atomic<int> writerId{0};
        std::thread writer([&] {
            writerId = int(::syscall(SYS_gettid));
            const QByteArray chunk(512, 'x');
            while (!stopWriter) {
                if (::write(master_, chunk.constData(), size_t(chunk.size())) < 0)
                    std::this_thread::sleep_for(200us);
                // drain what comes back so the master never fills up
                char buf[1024];
                while (::read(master_, buf, sizeof buf) > 0) {
                }
            }
        });

        auto port = std::make_unique<TComPort>();
        port->SetPort("COM5");
        port->ReceiveMode = rmRAW;
        qint64 received = 0;
        int closes = 0;
        bool closeNow = false;
        port->OnPortClose = [&](TComPort*) { ++closes; };
        port->ReceiveCallBack = [&](const QByteArray& d) {
            received += d.size();
            if (closeNow)
                port->Close();
        };
        port->Open();
        ASSERT_TRUE(WaitFor([&] { return received > 20000; }));
        // The port's reader: the one thread that came with it.
        const std::set<int> reader = NewThreads(before, writerId);
        ASSERT_EQ(reader.size(), 1u);

        Watchdog dog(20s, [&](const Watchdog&) { stopWriter = true; });
        const auto start = std::chrono::steady_clock::now();
        if (how == FromLoop) {
            port->Close();
        } else if (how == FromCallback) {
            closeNow = true;
            EXPECT_TRUE(WaitFor([&] { return !port->Opened(); }));
        } else {
            port.reset();
        }
        const auto took = std::chrono::steady_clock::now() - start;
        dog.stop();
        EXPECT_FALSE(dog.fired()) << "the close waited for the data to stop";
        EXPECT_LT(took, PromptClose) << std::chrono::duration<double, std::milli>(took).count() << " ms";
        if (port) {
            EXPECT_FALSE(port->Opened());
        }
        EXPECT_EQ(closes, 1);
        // Hand-overs queued before the close must find nothing to do.
        const qint64 at = received;
        QCoreApplication::processEvents();
        EXPECT_EQ(received, at);
        EXPECT_TRUE(WaitFor([&] { return !Threads().count(*reader.begin()); })) << "the reader thread did not end";

        stopWriter = true;
        writer.join();
        port.reset();
    }
}

TEST_F(PtyTest, HangUpClosesThePortWithoutSpinning)
{
    enum How { CloseMasterSide, VHangUp };
    for (How how : {CloseMasterSide, VHangUp}) {
        SCOPED_TRACE(int(how));
        if (how == VHangUp && geteuid() != 0) {
            GTEST_LOG_(INFO) << "TIOCVHANGUP needs root; case skipped";
            continue;
        }
        if (master_ < 0) {
            TearDown();
            SetUp();
        }
        const std::set<int> before = Threads();
        TComPort port;
        port.SetPort("COM5");
        int closes = 0;
        port.OnPortClose = [&](TComPort* s) { EXPECT_FALSE(s->Opened()); ++closes; };
        port.Open();
        // The port's reader: the one thread that came with it.
        const std::set<int> reader = NewThreads(before);
        ASSERT_EQ(reader.size(), 1u);

        if (how == CloseMasterSide) {
            CloseMaster();
        } else {
            // What an unplugged adapter looks like: the terminal is hung up.
            int fd = ::open(QFile::encodeName(slave_).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::ioctl(fd, TIOCVHANGUP), 0);
            ::close(fd);
        }
        // The main thread serves nothing for a while: the reader must wait
        // for it, not spin.
        const double cpu = CpuSeconds();
        std::this_thread::sleep_for(250ms);
        EXPECT_LT(CpuSeconds() - cpu, 0.1);

        ASSERT_TRUE(WaitFor([&] { return closes > 0; }));
        EXPECT_EQ(closes, 1);
        EXPECT_FALSE(port.Opened());
        EXPECT_TRUE(WaitFor([&] { return !Threads().count(*reader.begin()); })) << "the reader thread did not end";
        port.Close();
        EXPECT_EQ(closes, 1);
    }
}

TEST(DispatchStatus, OrderAndInvertedStatus)
{
    using namespace zeph_serial;
    const struct {
        uint32_t mask;
        uint32_t modem;
        const char* expected;
    } cases[] = {
        {evCTS | evDSR | evRLSD | evRING | evERR, 0, "CTS1 DSR1 RLSD1 RING1 ERR "},
        {evCTS | evDSR | evRLSD | evRING, msCTS_ON | msDSR_ON | msRLSD_ON | msRING_ON,
         "CTS0 DSR0 RLSD0 RING0 "},
        {evRING | evCTS, msCTS_ON, "CTS0 RING1 "},
        {evERR, msCTS_ON, "ERR "},
        {evDSR, msCTS_ON, "DSR1 "},
        {0, 0, ""},
    };
    for (const auto& c : cases) {
        TComPort port;
        std::string log;
        auto status = [&](const char* name) {
            return [&log, name](bool s) { log += std::string(name) + (s ? "1 " : "0 "); };
        };
        port.OnCTSChanged = status("CTS");
        port.OnDSRChanged = status("DSR");
        port.OnRLSDChanged = status("RLSD");
        port.OnRingChanged = status("RING");
        port.OnError = [&](TComPort* s) { EXPECT_EQ(s, &port); log += "ERR "; };
        DispatchStatusEvents(port, c.mask, c.modem);
        EXPECT_EQ(log, c.expected) << c.mask;
    }
    // Without handlers the events are skipped.
    TComPort bare;
    DispatchStatusEvents(bare, evCTS | evDSR | evRLSD | evRING | evERR, 0);

    EXPECT_EQ(ModemStatusFromLines(TIOCM_CTS | TIOCM_CD), msCTS_ON | msRLSD_ON);
    EXPECT_EQ(ModemStatusFromLines(TIOCM_DSR | TIOCM_RI | TIOCM_RTS), msDSR_ON | msRING_ON);
}

}  // namespace
