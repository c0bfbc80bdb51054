// The logo store sequence: the storing window and its gauge, the
// store-timing file and what a lost link does to a store.
#include "file_faults.h"
#include "logo_fixture.h"

#include "store_timing.h"
#include "text_lines.h"

#include <QProgressBar>

namespace {

struct SpeedCase {
    int64_t ticks;
    uint32_t pixels, lines;
    std::optional<int64_t> speed;
};

// (ticks - 1) x 6,553,600 div (pixels x lines x 3), in 64 bits.
TEST(StoreTiming, MeasuredSpeed)
{
    const SpeedCase cases[] = {
        {4, 720, 576, 15},
        {0, 720, 576, std::nullopt},     // ended before the first tick
        {1, 720, 576, 0},
        {400, 720, 576, 2101},           // 399 x 6,553,600 is beyond 32 bits
        {4, 0, 576, std::nullopt},       // no picture
        {4, 65536, 65536, 0},            // a 32-bit byte count would be 0
        {1000000, 1, 1, 2184531148800},  // beyond 32 bits
    };
    for (const SpeedCase& c : cases)
        EXPECT_EQ(store_timing::measuredSpeed(c.ticks, c.pixels, c.lines), c.speed) << c.ticks << " " << c.pixels;
}

TEST(StoreTiming, ExpectedSeconds)
{
    EXPECT_EQ(store_timing::expectedSeconds(256, 256, 240), 8);  // 3 x 240 div 100 + 1
    EXPECT_EQ(store_timing::expectedSeconds(720, 576, 15), 3);
    EXPECT_EQ(store_timing::expectedSeconds(720, 576, 0), 1);
    EXPECT_EQ(store_timing::expectedSeconds(720, 576, -500), -89);
    EXPECT_EQ(store_timing::expectedSeconds(0xFFFFFFFFu, 0xFFFFFFFFu, 2000000000), INT32_MAX);
}

class LogoStore : public LogoTest {
protected:
    QProgressBar* gauge() { return windows->status->Gauge_store; }
    Tstatus* status() { return windows->status.get(); }
    QByteArray timingFile() { return readFile(QString::fromLatin1(StoreTimingFile)); }
    // The start of a store of a `pixels` x `lines` logo: the gauge is sized.
    void beginStore(const char* mode = "LMOD1", uint32_t pixels = 720, uint32_t lines = 576)
    {
        reply(mode);
        reply(QByteArray("LPIX" + QByteArray::number(pixels)).constData());
        reply(QByteArray("LLIN" + QByteArray::number(lines)).constData());
        reply("LSTO1");
    }
    // The end of it, `ticks` status-timer ticks later.
    void endStore(int ticks)
    {
        for (int i = 0; i < ticks; ++i) link().Timer1Timer();
        reply("LSTO0");
    }
    // A store of a 720 x 576 logo that takes `ticks` status-timer ticks.
    void store(int ticks, const char* mode = "LMOD1")
    {
        beginStore(mode);
        endStore(ticks);
    }
    // The window closed and started again on the files as they are.
    void restart()
    {
        windows.reset();
        start();
    }
    QStringList timingBackups() { return entries().filter(QStringLiteral("zeph350logo.ini.")); }
};

// A 720 x 576 logo is 18 chunks of 65,536 bytes: its gauge takes
// 18 x 240 div 100 + 1 = 44 s at the default speed, 3 s at 15 (4 ticks),
// and 240 s when a line that is no number is read instead.
constexpr int AtDefaultSpeed = 44;
constexpr int AtSpeed15 = 3;

// The reader: a line that is no number gives 240 s; a missing file is
// created with "240".
TEST_F(LogoStore, TimingFileReader)
{
    startConnected();
    reply("LPIX256");
    reply("LLIN256");
    EXPECT_EQ(timingFile(), QByteArray("240\r\n"));
    EXPECT_EQ(logos().calcul_temps(), 8);
    writeFile(QString::fromLatin1(StoreTimingFile), "abc\r\n");
    EXPECT_EQ(logos().calcul_temps(), 240);
    writeFile(QString::fromLatin1(StoreTimingFile), "100");
    EXPECT_EQ(logos().calcul_temps(), 4);
}

// A mistyped speed that cannot be kept (every backup name is taken) is
// replaced neither by the start nor by a store: the file keeps what the
// operator typed, and every store's gauge is sized at the default speed.
// Once a name is free, the next store keeps the file there before it
// writes the measured speed; a speed of its own it replaces with no
// backup.
TEST_F(LogoStore, ARefusedSpeedThatCannotBeKeptOutlivesAStore)
{
    const QString timing = QString::fromLatin1(StoreTimingFile);
    for (int n = 0; n < 1000; ++n) writeFile(backupName(timing, n), "an earlier backup\r\n");
    writeFile(timing, "3l7\r\n");
    startConnected();
    EXPECT_EQ(text(timingFile()), "3l7\r\n");
    store(4);
    EXPECT_EQ(text(timingFile()), "3l7\r\n");
    beginStore();
    EXPECT_EQ(gauge()->maximum(), AtDefaultSpeed);
    endStore(4);
    EXPECT_EQ(text(timingFile()), "3l7\r\n");

    QFile::remove(backupName(timing, 417));
    store(4);
    EXPECT_EQ(text(readFile(backupName(timing, 417))), "3l7\r\n");
    EXPECT_EQ(text(timingFile()), "15\r\n");
    beginStore();
    EXPECT_EQ(gauge()->maximum(), AtSpeed15);
    endStore(4);

    QFile::remove(backupName(timing, 0));
    store(400, "LMOD2");
    EXPECT_EQ(text(timingFile()), "2101\r\n");
    EXPECT_FALSE(QFileInfo::exists(backupName(timing, 0)));
    EXPECT_EQ(timingBackups().size(), 999);

    // The measured speed on disk, "3l7" typed again is read as it stands.
    writeFile(timing, "3l7\r\n");
    EXPECT_EQ(logos().calcul_temps(), 240);
}

// What a store finds in the file decides whether it is kept first: what a
// store itself writes, one accepted speed ended by CR LF, is replaced with
// no backup; anything else typed after the start, whether the start would
// refuse it or read a speed from its first line, goes to the backup byte
// for byte.
TEST_F(LogoStore, AStoreKeepsWhatTheStartWouldRefuse)
{
    const QString timing = QString::fromLatin1(StoreTimingFile);
    const struct {
        QByteArray there;
        bool kept;
    } cases[] = {
        {"777\r\n", false},        {"1\r\n", false},        {"2147483647\r\n", false},
        {"4x\r\n", true},          {"0\r\n", true},        {"-15\r\n", true},
        {"", true},                 {" 15\r\n", true},      {"2147483648\r\n", true},
        // A speed the start reads, but not as a store writes it.
        {"240\r\nnotes\r\n", true}, {"240\r\n\r\n", true},  {"240\r\n240\r\n", true},
        {"1", true},                {"240\n", true},        {"240\r", true},
        {"0240\r\n", true},
    };
    for (const auto& c : cases) {
        writeFile(timing, "777\r\n");
        startConnected();
        writeFile(timing, c.there);
        store(4);
        EXPECT_EQ(text(timingFile()), "15\r\n") << text(c.there);
        EXPECT_EQ(names(timingBackups()), c.kept ? "zeph350logo.ini.bak" : "") << text(c.there);
        if (c.kept) {
            EXPECT_EQ(text(readFile(backupName(timing, 0))), text(c.there));
        }
        QFile::remove(backupName(timing, 0));
        windows.reset();
    }
}

// A refused speed its owner made read-only: neither the start nor a store
// may replace it, so the session sizes every store's gauge at the default
// speed, not at the refused line read as seconds.
TEST_F(LogoStore, ARefusedSpeedThatCannotBeWrittenKeepsTheDefault)
{
    const QString timing = QString::fromLatin1(StoreTimingFile);
    writeFile(timing, "3l7\r\n");
    setMode(timing, 0444);
    openToEveryone(scratch.path(QString()));
    const OrdinaryUser user;  // for whom the read-only mark holds
    startConnected();
    for (int run = 0; run < 2; ++run) {
        beginStore();
        EXPECT_EQ(gauge()->maximum(), AtDefaultSpeed) << run;
        endStore(4);
        EXPECT_EQ(text(timingFile()), "3l7\r\n") << run;
    }
    EXPECT_EQ(names(timingBackups()), "");
}

// A store too quick to measure (at most one tick; a large picture gives 0
// for several) writes the quickest speed, 1, and a tiny picture stored
// slowly the largest speed the start reads: what the next start accepts,
// with no backup.
TEST_F(LogoStore, AStoreWritesASpeedTheNextStartAccepts)
{
    const QString timing = QString::fromLatin1(StoreTimingFile);
    const struct {
        int ticks;
        uint32_t pixels, lines;
        QByteArray written;
        int gauge;  // of the next store of the same picture
    } cases[] = {
        {1, 720, 576, "1\r\n", 1},               // 0 x 6,553,600 div 1,244,160
        {5, 4096, 4096, "1\r\n", 8},             // 4 x 6,553,600 div 50,331,648; 768 chunks at 1
        {4, 720, 576, "15\r\n", AtSpeed15},
        {985, 1, 1, "2147483647\r\n", 1},        // 984 x 6,553,600 div 3 is 2,149,580,800
    };
    for (const auto& c : cases) {
        writeFile(timing, "777\r\n");
        startConnected();
        beginStore("LMOD1", c.pixels, c.lines);
        endStore(c.ticks);
        EXPECT_EQ(text(timingFile()), text(c.written)) << c.ticks;
        restart();
        connect();
        EXPECT_EQ(text(timingFile()), text(c.written)) << c.ticks;
        EXPECT_EQ(names(timingBackups()), "") << c.ticks;
        beginStore("LMOD1", c.pixels, c.lines);
        EXPECT_EQ(gauge()->maximum(), c.gauge) << c.ticks;
        endStore(0);
        windows.reset();
        for (const QString& name : timingBackups()) QFile::remove(name);
    }
}

// The file is written only when a capture that this session saw start
// ends, took a tick at least and was not aborted.
TEST_F(LogoStore, TimingFileOnlyAfterACompletedCapture)
{
    writeFile(QString::fromLatin1(StoreTimingFile), "777\r\n");
    startConnected();
    reply("LMOD1");
    reply("LPIX720");
    reply("LLIN576");
    reply("LSTO0");  // as in the dump after every connection
    EXPECT_EQ(timingFile(), QByteArray("777\r\n"));

    store(0);
    EXPECT_EQ(timingFile(), QByteArray("777\r\n"));
    store(4);
    EXPECT_EQ(timingFile(), QByteArray("15\r\n"));
    writeFile(QString::fromLatin1(StoreTimingFile), "777\r\n");
    reply("LSTO0");  // a second end reported
    EXPECT_EQ(timingFile(), QByteArray("777\r\n"));

    reply("LABT1");
    store(4);
    EXPECT_EQ(timingFile(), QByteArray("777\r\n"));
    reply("LABT0");
    store(4, "LMOD4");
    EXPECT_EQ(timingFile(), QByteArray("777\r\n"));
    store(400, "LMOD2");
    EXPECT_EQ(timingFile(), QByteArray("2101\r\n"));
}

// The storing window: shown at the start with its gauge sized, stepped
// every second within its range, closed at the end; an erase ends in use
// mode.
TEST_F(LogoStore, StoringWindowFollowsTheStore)
{
    startConnected();
    w().move(100, 50);
    reply("LMOD1");
    reply("LPIX720");
    reply("LLIN576");
    reply("LSTO1");
    ASSERT_TRUE(status()->isVisible());
    EXPECT_EQ(status()->pos(), QPoint(352, 463));
    EXPECT_EQ(gauge()->maximum(), 44);
    EXPECT_EQ(gauge()->value(), 0);
    EXPECT_EQ(logos().new_SpeedButton_store->text(), QStringLiteral("STORING"));
    EXPECT_TRUE(logos().new_SpeedButton_store->isChecked());
    // A click keeps it down.
    logos().new_SpeedButton_store->click();
    EXPECT_TRUE(logos().new_SpeedButton_store->isChecked());
    link().Timer1Timer();
    EXPECT_EQ(gauge()->value(), 1);

    sent.clear();
    status()->BitBtn1->click();
    EXPECT_EQ(sent, QStringList{"1LA"});
    EXPECT_TRUE(status()->isVisible());
    reply("LSTO0");
    EXPECT_FALSE(status()->isVisible());
    EXPECT_EQ(logos().new_SpeedButton_store->text(), QStringLiteral("STORE"));
    EXPECT_FALSE(logos().new_SpeedButton_store->isChecked());

    reply("LMOD4");
    reply("LSTO1");
    sent.clear();
    reply("LSTO0");
    EXPECT_EQ(sent, QStringList{"0LM"});
}

// A timing file that gives 0 or less seconds still gives a gauge of one
// second, and the progress stays within it.
TEST_F(LogoStore, GaugeMaximumIsAtLeastOne)
{
    startConnected();
    // Written after the start-up check, which would have replaced it.
    writeFile(QString::fromLatin1(StoreTimingFile), "-500\r\n");
    reply("LMOD1");
    reply("LPIX720");
    reply("LLIN576");
    reply("LSTO1");
    EXPECT_EQ(gauge()->maximum(), 1);
    for (int i = 0; i < 3; ++i) link().Timer1Timer();
    EXPECT_EQ(gauge()->value(), 1);
    // A new size during the store sizes the gauge again.
    writeFile(QString::fromLatin1(StoreTimingFile), "240\r\n");
    reply("LPIX1440");
    EXPECT_EQ(gauge()->maximum(), 89);
    EXPECT_EQ(gauge()->value(), 1);
}

// A link lost during a store: the window without a close icon goes, the
// button comes back up, and the ticks counted so far are dropped.
TEST_F(LogoStore, LinkLostDuringAStoreClosesTheWindow)
{
    writeFile(QString::fromLatin1(StoreTimingFile), "777\r\n");
    startConnected();
    reply("LMOD1");
    reply("LPIX720");
    reply("LLIN576");
    reply("LSTO1");
    link().Timer1Timer();
    link().Timer1Timer();
    ASSERT_TRUE(status()->isVisible());
    z().SetForceConn(false);
    z().LinkTimerTick();
    ASSERT_FALSE(z().Connected());
    EXPECT_FALSE(status()->isVisible());
    EXPECT_EQ(logos().new_SpeedButton_store->text(), QStringLiteral("STORE"));
    EXPECT_EQ(w().state.storeTicks, 0);
    EXPECT_FALSE(logos().storeRunning());
    // Back again, the dump's LSTORE false measures nothing.
    connect();
    reply("LSTO0");
    EXPECT_EQ(timingFile(), QByteArray("777\r\n"));
}

}  // namespace
