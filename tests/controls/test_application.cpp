// The application object: shared timers, pattern bitmap, log file, theme
// switching and the library's start-up.
#include "gfx_application.h"
#include "gfx_library.h"
#include "gfx_lists.h"
#include "gfx_themes.h"
#include "platform/gfx_platform.h"
#include "platform/gfx_theme_service.h"
#include "qt_wait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Each test gets a new application object driven by a fake tick source, so timer tests move time
// by hand instead of waiting on the event loop. The application owns the tick source; `ticks` is
// only a borrowed pointer and is valid only while `app` lives.
struct AppFixture : ::testing::Test {
    AppFixture()
    {
        // The raw pointer is taken before the move, because after `std::move(t)` the unique_ptr is
        // empty.
        auto t = std::make_unique<GfxFakeTickSource>();
        ticks = t.get();
        app = std::make_unique<TGfxApplication>(nullptr, std::move(t));
    }
    GfxFakeTickSource* ticks = nullptr;
    std::unique_ptr<TGfxApplication> app;
};

TEST_F(AppFixture, ConstructionValues)
{
    // `Options` is compared as a whole constant, so a change to any default flag shows up here.
    EXPECT_EQ(app->Options, 0x36);
    EXPECT_EQ(app->PatternColor, clNone);
    EXPECT_EQ(app->ShortText, QStringLiteral("#tdl"));
    EXPECT_FALSE(app->SecondInstance);
    EXPECT_NE(app->MutexHandle, 0u);
    EXPECT_EQ(app->TimerPool()->MinInterval(), 50);
    EXPECT_NE(app->IniCtrl(), nullptr);
    EXPECT_EQ(app->CheckGlyphWidth, 13);
    EXPECT_EQ(app->CheckGlyphHeight, 13);
    EXPECT_GT(app->PerformanceFrequency, 0);
    EXPECT_TRUE(app->Themed);
}

// Slots go to the lowest free number. Once 0xFD01 is freed, the next allocation takes it again
// even though 0xFD02 is still in use.
TEST_F(AppFixture, SharedTimerSlots)
{
    EXPECT_EQ(app->AllocTimer(1000, {}), 0xFD01);
    EXPECT_EQ(app->AllocTimer(1000, {}), 0xFD02);
    app->FreeTimer(0xFD01);
    EXPECT_EQ(app->GetTimerItem(0xFD01), nullptr);
    EXPECT_NE(app->GetTimerItem(0xFD02), nullptr);
    EXPECT_EQ(app->AllocTimer(1000, {}), 0xFD01);
}

// `FreeTimer` acts only on idents it handed out in 0xFD01..0xFDFA. The pool items under 0xFD00 and
// 0xFDFB, and the idents 0x0000, 0x0010 and 0xFFFF, are all left alone. The allocated 0xFD01 was
// never passed in, so the next allocation skips it and gets 0xFD02.
TEST_F(AppFixture, FreeTimerIgnoresIdentsThatNameNoSlot)
{
    ASSERT_EQ(app->AllocTimer(50, {}), 0xFD01);
    // `AddTimer` puts items straight into the pool, bypassing the slot bookkeeping.
    app->TimerPool()->AddTimer(0xFDFB, 50, {});  // a pool item outside the slot range
    app->TimerPool()->AddTimer(0xFD00, 50, {});
    for (std::uint16_t ident : {0x0000, 0x0010, 0xFD00, 0xFDFB, 0xFFFF})
        app->FreeTimer(ident);
    EXPECT_NE(app->GetTimerItem(0xFDFB), nullptr);
    EXPECT_NE(app->GetTimerItem(0xFD00), nullptr);
    EXPECT_NE(app->GetTimerItem(0xFD01), nullptr);
    EXPECT_EQ(app->AllocTimer(50, {}), 0xFD02);
}

// There are 250 slots, from 0xFD00 + 1 up to 0xFD00 + 250 = 0xFDFA. When every slot is taken, both
// the slot search and `AllocTimer` return 0 and the pool stays at 250 items.
TEST_F(AppFixture, AllSlotsTakenRefusesWithZero)
{
    for (int slot = 1; slot <= 250; ++slot)
        ASSERT_EQ(app->AllocTimer(50, {}), 0xFD00 + slot);
    EXPECT_EQ(app->FindFreeTimerSlot(), 0);
    EXPECT_EQ(app->AllocTimer(50, {}), 0);
    EXPECT_EQ(app->TimerPool()->Count(), 250);
    // Slot 0xFD7B (0x7B = 123) is freed in the middle of a full table, so it is the only free slot
    // and the next allocation must return it.
    app->FreeTimer(0xFD7B);
    EXPECT_EQ(app->AllocTimer(50, {}), 0xFD7B);
    app->FreeTimer(0xFDFA);  // the last slot is a slot
    EXPECT_EQ(app->GetTimerItem(0xFDFA), nullptr);
}

// When the tick source refuses to start, `AllocTimer` returns 0 and the pool is left empty. If the
// item stayed behind, the later allocation would meet a second item under 0xFD01.
TEST_F(AppFixture, RefusedTickTakesNoSlotAndLeavesNoItem)
{
    ticks->RefuseStart = true;
    EXPECT_EQ(app->AllocTimer(1000, {}), 0);
    EXPECT_EQ(app->TimerPool()->Count(), 0);
    ticks->RefuseStart = false;
    EXPECT_EQ(app->AllocTimer(1000, {}), 0xFD01);  // no duplicate left behind
    EXPECT_TRUE(ticks->IsActive());
}

// A rejected interval (75 here) throws and takes no slot, so the next good interval still gets
// 0xFD01.
TEST_F(AppFixture, BadIntervalTakesNoSlot)
{
    EXPECT_THROW(app->AllocTimer(75, {}), Exception);
    EXPECT_EQ(app->AllocTimer(100, {}), 0xFD01);
}

// The callback's sender is the pool, not the timer item. `Advance(40)` is expected to fire the
// 1000 ms item twice, and a disabled item is not called while the ticks go on.
TEST_F(AppFixture, SharedTimerFiresFromThePool)
{
    int n = 0;
    const auto ident = app->AllocTimer(1000, [&](TObject* sender) {
        EXPECT_EQ(sender, app->TimerPool());
        ++n;
    });
    ticks->Advance(40);
    EXPECT_EQ(n, 2);
    app->GetTimerItem(ident)->SetEnabled(false);
    ticks->Advance(40);
    EXPECT_EQ(n, 2);
}

// The bitmap is an 8x8 checker. Pixels where x + y is even are always white; the others take the
// colour. For example, (0,0) is white and (1,0) is red for `clRed`. With `clNone` both kinds are
// white. `PatternColor` records the colour last asked for.
TEST_F(AppFixture, PatternBitmapIsACheckerInTheColour)
{
    const unsigned white = GfxColorToQRgb(clWhite);
    const struct { TColor colour; unsigned odd; } cases[] = {
        {clNone, white},  // before any colour: a white bitmap, not none
        {clRed, GfxColorToQRgb(clRed)},
        {clBtnShadow, GfxColorToQRgb(GfxRGB(128, 128, 128))},
        {clNone, white},
    };
    for (const auto& c : cases) {
        const QImage* bmp = app->GetPatternBitmap(c.colour);
        ASSERT_NE(bmp, nullptr);
        ASSERT_EQ(bmp->size(), QSize(8, 8));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(static_cast<unsigned>(bmp->pixel(x, y)), (x + y) % 2 ? c.odd : white)
                    << x << "," << y;
        EXPECT_EQ(app->PatternColor, c.colour);
    }
    // Asking twice for the same colour gives back the same bitmap object.
    EXPECT_EQ(app->GetPatternBitmap(clNone), app->GetPatternBitmap(clNone));
}

TEST_F(AppFixture, LogFileName)
{
    const QString program = QCoreApplication::applicationFilePath();
    const QString dir = QCoreApplication::applicationDirPath() + "/";
    // By default the log is the program's file name plus ".LOG", in the program's directory.
    EXPECT_EQ(app->LogFile, dir + QFileInfo(program).fileName() + ".LOG");
    // With `ppProgram`, any directory in the name is dropped and the program's directory used
    // instead. An extension that is already there is kept; otherwise ".LOG" is added. `ppFixed`
    // keeps the given path as it is, and `ppSystem` uses that prefix's directory.
    const struct { TGfxPathPrefix prefix; const char* name; QString expected; } cases[] = {
        {ppProgram, "trace", dir + "trace.LOG"},
        {ppProgram, "other/trace.txt", dir + "trace.txt"},
        {ppFixed, "other/trace", "other/trace.LOG"},
        {ppSystem, "x", GfxGetPrefixDir(ppSystem, true) + "x.LOG"},
    };
    for (const auto& c : cases) {
        app->LogPrefix = c.prefix;
        app->SetLogFileName(QString::fromLatin1(c.name));
        EXPECT_EQ(app->LogFile, c.expected);
    }
}

TEST_F(AppFixture, OneInstanceMessages)
{
    // The two kinds give different messages, each put after the class name and a carriage return.
    EXPECT_EQ(GfxEOneInstError::CreateKind("TGfxFormShape", 0).Message(),
              QStringLiteral("TGfxFormShape:\rInvalid owner (<>TForm) or second instance on a form"));
    EXPECT_EQ(GfxEOneInstError::CreateKind("TGfxFormShape", 1).Message(),
              QStringLiteral("TGfxFormShape:\rAlready one TGfxFormShape control in this project!"));
}

TEST_F(AppFixture, NoThemeServiceMeansClassicDrawing)
{
    // In the test environment the default loader finds no theme service, so `GfxThemesLoaded`
    // stays false.
    GfxLoadThemeLibrary();
    EXPECT_FALSE(GfxThemesLoaded);
    EXPECT_FALSE(GfxIsThemeActive());
    EXPECT_FALSE(app->GetThemed());
    app->SetThemed(false);
    // `SetThemed(true)` leaves `Themed` false while no theme is active, and `RefreshThemeState`
    // keeps it that way.
    app->SetThemed(true);  // cannot be switched on without an active theme
    EXPECT_FALSE(app->Themed);
    app->RefreshThemeState();
    EXPECT_FALSE(app->Themed);
}

// A visual-styles service that is there, to reach the themed path.
struct FakeThemes {
    // The members are static because the module hands out plain function pointers with no object
    // behind them. They also keep their state from test to test, so each test that uses them
    // clears `props` and sets `active` first.
    static inline bool active = true;
    static inline std::vector<std::uint32_t> props;
    static bool IsThemeActive() { return active; }
    static void SetThemeAppProperties(std::uint32_t f) { props.push_back(f); }
};

class FakeModule : public GfxThemeModule {
public:
    // Only these two names resolve; any other lookup gets nullptr.
    void* Resolve(const char* name) override
    {
        const std::string n = name;
        if (n == "IsThemeActive")
            return reinterpret_cast<void*>(&FakeThemes::IsThemeActive);
        if (n == "SetThemeAppProperties")
            return reinterpret_cast<void*>(&FakeThemes::SetThemeAppProperties);
        return nullptr;
    }
};

TEST_F(AppFixture, ThemeSwitchingWithAThemeService)
{
    GfxThemeModuleLoader oldLoader = GfxSetThemeModuleLoader(
        [](const QString&) { return std::make_unique<FakeModule>(); });
    // The library is reloaded after the loader is swapped, so that the fake functions are
    // resolved.
    GfxLoadThemeLibrary();
    FakeThemes::props.clear();
    FakeThemes::active = true;
    int broadcasts = 0;
    GfxThemeBroadcaster oldB = GfxSetThemeBroadcaster([&] { ++broadcasts; });
    std::vector<std::uint32_t> appMessages;
    // The hook records the number of every application message it sees.
    const int hook = GfxAddApplicationHook([&](TMessage& m) {
        appMessages.push_back(m.Msg);
        return false;
    });

    EXPECT_TRUE(app->GetThemed());
    app->SetThemed(true);  // already themed: nothing
    // Tracing the switches: true to false records 0; false to true records 3. Once the theme is
    // inactive, the `Themed` field is still true, so true to false records 0 again. The final
    // `SetThemed(true)` records nothing. That is three property calls, three broadcasts and three
    // WM_THEMECHANGED messages.
    app->SetThemed(false);
    EXPECT_FALSE(app->GetThemed());
    app->SetThemed(true);
    FakeThemes::active = false;
    EXPECT_FALSE(app->GetThemed());
    app->SetThemed(false);
    app->SetThemed(true);  // no active theme: stays off
    EXPECT_FALSE(app->Themed);

    // The hook, broadcaster and loader are put back and the library reloaded, so that later tests
    // see no theme service. The fakes' records are checked only afterwards.
    GfxRemoveApplicationHook(hook);
    GfxSetThemeBroadcaster(oldB);
    GfxSetThemeModuleLoader(oldLoader);
    GfxLoadThemeLibrary();
    EXPECT_EQ(FakeThemes::props, (std::vector<std::uint32_t>{0, 3, 0}));
    EXPECT_EQ(broadcasts, 3);
    EXPECT_EQ(appMessages, (std::vector<std::uint32_t>(3, WM_THEMECHANGED)));
}

TEST_F(AppFixture, DesignModeSwitchesWithoutTellingAnyone)
{
    GfxThemeModuleLoader oldLoader = GfxSetThemeModuleLoader(
        [](const QString&) { return std::make_unique<FakeModule>(); });
    GfxLoadThemeLibrary();
    FakeThemes::props.clear();
    FakeThemes::active = true;
    // In design mode, switching off changes `Themed` but no call reaches `SetThemeAppProperties`.
    app->SetDesigning(true);
    app->SetThemed(false);
    EXPECT_FALSE(app->Themed);
    GfxSetThemeModuleLoader(oldLoader);
    GfxLoadThemeLibrary();
    EXPECT_TRUE(FakeThemes::props.empty());
}

TEST(Library, InitialiseCreatesTheApplicationObjectAndContainerOnce)
{
    // Outside a `TGfxLibraryScope`, both globals are null.
    ASSERT_EQ(GfxApplication, nullptr);
    ASSERT_EQ(GfxContainer, nullptr);
    {
        TGfxLibraryScope scope;
        ASSERT_NE(GfxApplication, nullptr);
        TGfxApplication* first = GfxApplication;
        TGfxContainer* container = GfxContainer;
        ASSERT_NE(container, nullptr);
        EXPECT_EQ(container->Owner(), nullptr);
        // A second initialisation inside the scope keeps the same application and container
        // objects.
        GfxInitializeLibrary();
        EXPECT_EQ(GfxApplication, first);
        EXPECT_EQ(GfxContainer, container);
        EXPECT_NE(GfxApplication->TimerPool(), nullptr);
        EXPECT_FALSE(GfxThemesLoaded);
    }
    // Leaving the scope sets both globals back to null.
    EXPECT_EQ(GfxApplication, nullptr);
    EXPECT_EQ(GfxContainer, nullptr);
}

TEST(Library, RealTimerPoolTicksOnTheEventLoop)
{
    // This test uses the real tick source, which is a QObject timer running on the event loop.
    TGfxLibraryScope scope;
    QEventLoop loop;
    int n = 0;
    const auto ident = GfxApplication->AllocTimer(50, [&](TObject*) {
        if (++n == 2)
            loop.quit();
    });
    ASSERT_NE(ident, 0);
    // The pool's tick is due within the item's 50 ms, by its timer, at the
    // start and again after two firings.
    auto* source = dynamic_cast<QObject*>(&GfxApplication->TimerPool()->TickSource());
    ASSERT_NE(source, nullptr);
    // The pool's next tick is read off its timer, not measured, so it must lie between 0 and the
    // item's 50 ms both before the two firings and after them.
    EXPECT_GE(zephtest::nextTimerInMs(*source), 0);
    EXPECT_LE(zephtest::nextTimerInMs(*source), 50);
    QTimer::singleShot(zephtest::HangMs, &loop, &QEventLoop::quit);  // only against a hang
    loop.exec();
    EXPECT_GE(zephtest::nextTimerInMs(*source), 0);
    EXPECT_LE(zephtest::nextTimerInMs(*source), 50);
    // The timer is freed while the scope, and with it the application, still exists.
    GfxApplication->FreeTimer(ident);
    EXPECT_EQ(n, 2);
}

}  // namespace
