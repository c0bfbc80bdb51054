// The platform layer: colours, rectangles, rounding, error report, ticks,
// application hooks and the generated version block.
#include "platform/gfx_exceptions.h"
#include "platform/gfx_object_base.h"
#include "platform/gfx_platform.h"
#include "platform/gfx_ticksource.h"
#include "platform/gfx_types.h"
#include "qt_wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <limits>
#include <thread>
#include <vector>

namespace {

// Exact halves go to the even neighbour (0.5 to 0, 2.5 to 2, 3.5 to 4, -2.5 to -2), anything off
// the half goes to the nearer integer, and a value past the int range (1e12) is clamped to the
// largest int.
TEST(Platform, RoundHalvesToEven)
{
    const struct { double x; int expected; } cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
        {2.4999, 2}, {2.5001, 3}, {-2.5001, -3}, {7.0, 7}, {1e12, std::numeric_limits<int>::max()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GfxRound(c.x), c.expected) << c.x;
}

// Halves go away from zero: 5*1/2 = 2.5 gives 3 and -5*1/2 gives -3, while -4*1/3 = -1.33 gives
// -1. 100000*100000 exceeds 32 bits, so the product must be held wider to return 100000. A zero
// divisor, or a quotient past the int range (INT_MAX*2/1), gives -1.
TEST(Platform, MulDivRoundsHalvesAwayFromZero)
{
    const struct { int a, b, c, expected; } cases[] = {
        {5, 1, 2, 3},     {-5, 1, 2, -3},     {5, 1, -2, -3},   {7, 1, 2, 4},
        {4, 1, 3, 1},     {5, 1, 3, 2},       {-4, 1, 3, -1},   {100000, 100000, 100000, 100000},
        {3, 4, 0, -1},    {std::numeric_limits<int>::max(), 2, 1, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

// A system colour is looked up in the table, an index with no entry gives black, and a plain RGB
// value comes back unchanged.
TEST(Platform, SystemColoursResolveThroughTheClassicTable)
{
    EXPECT_EQ(GfxColorToRGB(clBtnFace), GfxRGB(212, 208, 200));
    EXPECT_EQ(GfxColorToRGB(clWindow), clWhite);
    EXPECT_EQ(GfxColorToRGB(clBtnShadow), GfxRGB(128, 128, 128));
    EXPECT_EQ(GfxColorToRGB(GfxSystemColor(200)), clBlack);  // no such entry
    EXPECT_EQ(GfxColorToRGB(0x123456), 0x123456u);           // plain colours pass
    // The Qt form is opaque ARGB, so red becomes 0xFFFF0000.
    EXPECT_EQ(GfxColorToQRgb(clRed), 0xFFFF0000u);
    EXPECT_EQ(GfxGetBValue(GfxRGB(1, 2, 3)), 3u);
}

// Left and top are inside while right and bottom are not, so (29,39) is the last point in and x=30
// or y=40 is out.
TEST(Platform, RectanglesAreHalfOpen)
{
    const TRect r = GfxRect(10, 20, 30, 40);
    EXPECT_EQ(r.Width(), 20);
    EXPECT_TRUE(GfxPtInRect(r, {10, 20}));
    EXPECT_TRUE(GfxPtInRect(r, {29, 39}));
    EXPECT_FALSE(GfxPtInRect(r, {30, 25}));
    EXPECT_FALSE(GfxPtInRect(r, {15, 40}));
    EXPECT_EQ(GfxFromQRect(GfxToQRect(r)), r);
    // Qt's inclusive right is left + width - 1, so 10 + 20 - 1 = 29; the round trip above shows
    // the conversion undoes itself.
    EXPECT_EQ(GfxToQRect(r).right(), 29);  // Qt's right is the last column inside
}

// The reporter is swapped in and the old one restored at the end, so other tests keep their own
// reporter.
TEST(Platform, HandleExceptionReportsKindAndText)
{
    std::vector<std::pair<QString, QString>> seen;
    GfxErrorReporter old = GfxSetErrorReporter(
        [&](const QString& k, const QString& m) { seen.emplace_back(k, m); });
    try {
        throw EOutOfResources(QStringLiteral("Not enough timers available"));
    } catch (...) {
        GfxHandleException();
    }
    try {
        throw std::runtime_error("plain");
    } catch (...) {
        GfxHandleException();
    }
    // With no exception being handled, nothing reaches the reporter, so only two reports are
    // expected.
    GfxHandleException();  // outside a handler: nothing to report
    GfxSetErrorReporter(old);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, QStringLiteral("EOutOfResources"));
    EXPECT_EQ(seen[0].second, QStringLiteral("Not enough timers available"));
    EXPECT_EQ(seen[1].second, QStringLiteral("plain"));
}

TEST(Platform, ClassNamesComeFromTheClasses)
{
    EXPECT_EQ(EReadError(QString()).ClassName(), QStringLiteral("EReadError"));
    EXPECT_EQ(EInvalidGraphicOperation(QString()).ClassName(), QStringLiteral("EInvalidGraphicOperation"));
    // Through a base reference the name is still the derived class's name.
    const Exception& e = EListError(QString());
    EXPECT_EQ(e.ClassName(), QStringLiteral("EListError"));  // the dynamic class
    struct TLocal : TObject {};
    const TObject& o = TLocal();
    // A local class reports its bare name, with no enclosing scope.
    EXPECT_EQ(o.ClassName(), QStringLiteral("TLocal"));
}

TEST(Platform, FormatLikeHelper)
{
    // An index such as %1: picks the argument, and a later plain %s carries on from the next one:
    // %1:s gives b, %0:s gives a, then %s takes index 1 again, giving "b a b". %x prints
    // upper-case hex, and %u reads -1 as the 32-bit unsigned 4294967295.
    const struct { const char* format; std::initializer_list<TGfxFormatArg> args; const char* text; } cases[] = {
        {"%s: %s", {"Cannot open file %s", "a.bml"}, "Cannot open file %s: a.bml"},
        {"List index out of bounds (%d)", {7}, "List index out of bounds (7)"},
        {"%.2d:%.2d:%.2d", {5, 0, 42}, "05:00:42"},
        {"%5d|%-5d|", {42, -42}, "   42|-42  |"},
        {"%x %u", {255, -1}, "FF 4294967295"},
        {"%.3f %s", {3.14159, QStringLiteral("pi")}, "3.142 pi"},
        {"%1:s %0:s %s", {"a", "b"}, "b a b"},
        {"100%%", {}, "100%"},
        {"%.2s", {"abcdef"}, "ab"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GfxFormat(QString::fromLatin1(c.format), c.args), QString::fromLatin1(c.text)) << c.format;
    // Each of these is rejected with EConvertError: a kind that does not match its argument (an
    // int for %f too), too few arguments, a lone %, or an unknown letter.
    const struct { const char* format; std::initializer_list<TGfxFormatArg> args; } bad[] = {
        {"%d", {"text"}}, {"%s", {3}}, {"%d %d", {1}}, {"%", {}}, {"%q", {1}}, {"%f", {1}},
    };
    for (const auto& c : bad) {
        try {
            GfxFormat(QString::fromLatin1(c.format), c.args);
            ADD_FAILURE() << c.format;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Format '%1' invalid or incompatible with argument")
                                       .arg(QString::fromLatin1(c.format)));
        }
    }
}

// Advance fires the handler only between Start and Stop, so just the middle 3 of the 9 steps
// count.
TEST(Platform, FakeTicksOnlyWhileStarted)
{
    GfxFakeTickSource ticks;
    int n = 0;
    ticks.SetHandler([&] { ++n; });
    ticks.Advance(3);
    EXPECT_EQ(n, 0);
    ASSERT_TRUE(ticks.Start(50));
    ticks.Advance(3);
    ticks.Stop();
    ticks.Advance(3);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(ticks.LastPeriod, 50);
    // With RefuseStart set, Start fails and leaves the source inactive.
    ticks.RefuseStart = true;
    EXPECT_FALSE(ticks.Start(50));
    EXPECT_FALSE(ticks.IsActive());
}

TEST(Platform, QtTicksComeOnTheMainThreadAndExceptionsStayInside)
{
    GfxQtTickSource ticks;
    int n = 0;
    std::vector<QString> reported;
    GfxErrorReporter old =
        GfxSetErrorReporter([&](const QString&, const QString& m) { reported.push_back(m); });
    QEventLoop loop;
    // When the next tick is due, seen at each: a period on, however late
    // this one came.
    std::vector<int> nextIn;
    // The first tick throws, and the test expects the error to go to the reporter while the ticks
    // go on; the third tick ends the loop.
    ticks.SetHandler([&] {
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        // Each tick should find the next one at most one period (5 ms) away, even when this one
        // was late.
        nextIn.push_back(zephtest::nextTimerInMs(ticks));
        if (++n == 1)
            throw Exception(QStringLiteral("first tick fails"));
        if (n == 3)
            loop.quit();
    });
    ASSERT_TRUE(ticks.Start(5));
    EXPECT_LE(zephtest::nextTimerInMs(ticks), 5);
    // This timer only ends a hung loop; in a normal run the third tick quits first.
    QTimer::singleShot(zephtest::HangMs, &loop, &QEventLoop::quit);  // only against a hang
    loop.exec();
    ticks.Stop();
    GfxSetErrorReporter(old);
    EXPECT_EQ(n, 3);
    ASSERT_EQ(nextIn.size(), 3u);
    for (const int in : nextIn) {
        EXPECT_GE(in, 0);
        EXPECT_LE(in, 5);
    }
    EXPECT_EQ(reported, std::vector<QString>{QStringLiteral("first tick fails")});
}

// Told to wake at a step, the source ticks once, not before that step of
// its grid, and then sleeps.
TEST(Platform, QtTicksWakeOnceAtTheirStep)
{
    GfxQtTickSource ticks;
    std::vector<std::int64_t> steps;
    ticks.SetHandler([&] { steps.push_back(ticks.Step()); });
    ASSERT_TRUE(ticks.Start(5));
    // WakeAt moves the next tick to step 8 of the 5 ms grid, which is no more than 40 ms away.
    ticks.WakeAt(8);
    EXPECT_TRUE(ticks.IsActive());
    // Due at step 8, 40 ms on the grid, and not later: by the timer itself.
    EXPECT_LE(zephtest::nextTimerInMs(ticks), 8 * 5);
    ASSERT_TRUE(zephtest::waitFor([&] { return !steps.empty(); }));
    EXPECT_GE(steps.front(), 8);
    // Then it sleeps: no timer is left to bring another tick.
    EXPECT_FALSE(ticks.IsActive());
    EXPECT_EQ(zephtest::nextTimerInMs(ticks), -1);
    QEventLoop loop;
    // A step already past would be due at once, but Sleep cancels it; the 30 ms loop then shows
    // that no second tick comes.
    ticks.WakeAt(ticks.Step() - 1);  // a step gone by: at once
    ticks.Sleep();
    EXPECT_FALSE(ticks.IsActive());
    QTimer::singleShot(30, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(steps.size(), 1u);
}

TEST(Platform, QtTicksRefuseAnotherThreadAndZeroPeriod)
{
    GfxQtTickSource ticks;
    // A zero period is refused, and so is a start from a thread other than the main one.
    EXPECT_FALSE(ticks.Start(0));
    bool started = true;
    std::thread t([&] { started = ticks.Start(10); });
    t.join();
    EXPECT_FALSE(started);
}

TEST(Platform, ApplicationHooksRunInOrderUntilOneHandles)
{
    std::vector<int> order;
    // This hook sets a result but returns false, so the chain goes on to the next hook.
    const int a = GfxAddApplicationHook([&](TMessage& m) {
        order.push_back(1);
        m.Result = 7;
        return false;
    });
    // Returning true stops the chain, so hook 3 is skipped on the first send and runs once this
    // hook is removed, giving the order 1, 2, 1, 3.
    const int b = GfxAddApplicationHook([&](TMessage&) {
        order.push_back(2);
        return true;
    });
    const int c = GfxAddApplicationHook([&](TMessage&) {
        order.push_back(3);
        return false;
    });
    // The send returns the Result the hooks left in the message, here the 7 set by the first hook.
    EXPECT_EQ(GfxSendApplicationMessage(WM_THEMECHANGED), 7);
    GfxRemoveApplicationHook(b);
    GfxSendApplicationMessage(WM_THEMECHANGED);
    GfxRemoveApplicationHook(a);
    GfxRemoveApplicationHook(c);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 1, 3}));
}

TEST(Platform, VersionBlockComesFromTheProjectVersion)
{
    const TGfxVersionBlock& b = GfxProgramVersionBlock();
    ASSERT_TRUE(b.Present);
    const QString text = QStringLiteral("%1.%2.%3.%4").arg(b.Major).arg(b.Minor).arg(b.Release).arg(b.Build);
    // The four fields, joined with dots, must match the version string the test is built with.
    EXPECT_EQ(text, QStringLiteral(ZEPH_TEST_PROJECT_VERSION));
}

TEST(Platform, NamedMutexIsCreatedAndNeverExisted)
{
    bool existed = true;
    // The test expects a non-zero handle from both calls, and existed to stay false even when the
    // same name is created a second time.
    const auto h1 = GfxCreateNamedMutex(QStringLiteral("ZEPH"), existed);
    EXPECT_NE(h1, 0u);
    EXPECT_FALSE(existed);
    const auto h2 = GfxCreateNamedMutex(QStringLiteral("ZEPH"), existed);
    EXPECT_FALSE(existed);
    GfxCloseHandle(h1);
    GfxCloseHandle(h2);
}

}  // namespace
