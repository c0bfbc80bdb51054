// End to end: the operator drags an echo-paced bar with the mouse while the
// simulated device, over UDP on loopback, echoes every value after a delay.
// At most one value is on its way while the thumb moves, nothing goes out
// while it stands still, and the device ends holding the final position.
//
// The device's clock is held: an echo leaves only when the test moves that
// clock on, so how many values go out depends on the moves and the echoes,
// never on how fast the machine runs.
#include "held_device.h"
#include "regctl/register_control.h"
#include "simdevice.h"
#include "zeph350_d.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWidget>

#include <algorithm>

using namespace zeph;

namespace {

constexpr int EchoDelayMs = 25;

struct Bar : ScrollBarEx {
    using ScrollBarEx::ScrollBarEx;
    QPoint thumb()
    {
        QStyleOptionSlider opt;
        initStyleOption(&opt);
        return style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, this).center();
    }
};

}  // namespace

TEST(EchoPacedDrag, AgainstTheSimulatedDeviceWithDelayedEchoes)
{
    SimDevice sim;
    sim.holdClock();
    sim.setReplyDelayMs(EchoDelayMs);
    ASSERT_TRUE(sim.startUdp(0));
    TZEPH350_d z;
    ASSERT_NO_FATAL_FAILURE(zephtest::connectAndTakeTheDump(sim, z));
    // The device's commands in, its echoes out, counted as they pass.
    int sentCount = 0, echoed = 0, maxInFlight = 0;
    sim.onTraffic = [&](const char*, bool incoming, const QByteArray& data) {
        if (incoming)
            sentCount += int(data.count("mH"));
        else
            echoed += int(data.count("MHPO"));
        maxInFlight = std::max(maxInFlight, sentCount - echoed);
    };
    sim.clearCommands();

    QWidget page;
    page.resize(320, 60);
    const regctl::Definition def{Reg::MHPOS, "ScrollBar_MHPOS", "Edit_MHPOS", nullptr, nullptr, 0, 255, 128, 0,
                            regctl::ScrollForm::EchoPaced, regctl::EntryForm::Unchecked};
    RegisterControl rc(z, def);
    auto* bar = new Bar(Qt::Horizontal, &page);
    bar->setObjectName(def.bar);
    bar->setRange(0, 255);
    bar->setValue(128);
    bar->setGeometry(0, 0, 300, 17);
    auto* edit = regctl::makeEdit(&page, def.edit, QRect(0, 30, 50, 21));
    rc.add(bar, edit);
    int scrollEvents = 0;
    regctl::wire(
        bar, edit, &page,
        [&](QObject* s, int c, int& p) {
            ++scrollEvents;
            rc.Scroll(s, c, p);
        },
        [&](QObject* s, QChar& k) { rc.KeyPress(s, k); });
    z.setHandler(TZEPH350_d::Event::OnMHPOSchange, [&](TZEPH350_d*, int) { rc.Change(); });
    // What the panel has written and the echoes it has taken in, counted
    // as they pass.
    int written = 0, taken = 0;
    z.setHandler(TZEPH350_d::Event::OnSentString, [&](TZEPH350_d*, int) {
        if (z.sentString.endsWith(QLatin1String("mH"))) ++written;
    });
    z.setHandler(TZEPH350_d::Event::OnRecString, [&](TZEPH350_d*, int) {
        if (z.receivedRegister() == Reg::MHPOS) ++taken;
    });
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));

    // The device reads what the panel wrote, then, a delay later on its
    // clock, echoes it; the panel takes the echo in.
    const auto echoRound = [&] {
        EXPECT_TRUE(zephtest::waitFor([&] { return sentCount == written; })) << "the device never read it";
        sim.advance(EchoDelayMs);
        EXPECT_TRUE(zephtest::waitFor([&] { return taken == echoed; }))
            << "the panel never took the echo in";
    };

    // The drag: bursts of moves far faster than the echoes (no echo comes
    // in within a burst), an echo between bursts.
    const QPoint start = bar->thumb();
    QTest::mousePress(bar, Qt::LeftButton, {}, start);
    int dx = 0;
    for (int burst = 0; burst < 8; ++burst) {
        for (int i = 0; i < 5; ++i) {
            dx += 2;
            QTest::mouseMove(bar, start + QPoint(dx, 0));
        }
        echoRound();
    }
    const int held = bar->sliderPosition();
    ASSERT_GT(held, 128);
    EXPECT_LE(maxInFlight, 1) << "one value on its way while the thumb moves";
    EXPECT_LT(written, scrollEvents / 2) << "the echoes paced the drag";
    // The thumb stands still: the latest position went out with the last
    // echo; its own echo comes, and then nothing more goes out.
    echoRound();
    EXPECT_EQ(sim.value(Reg::MHPOS), uint32_t(held));
    const int settled = written;
    sim.advance(10 * EchoDelayMs);
    zephtest::spin(3 * EchoDelayMs);
    EXPECT_EQ(written, settled) << "writes while the thumb stands still";
    EXPECT_EQ(bar->sliderPosition(), held);
    EXPECT_TRUE(rc.dragFlag());

    // A last move and the release: the final position goes out.
    QTest::mouseMove(bar, start + QPoint(dx + 20, 0));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, start + QPoint(dx + 20, 0));
    const int final = bar->value();
    ASSERT_GT(final, held);
    EXPECT_FALSE(rc.dragFlag());
    echoRound();
    EXPECT_EQ(sim.value(Reg::MHPOS), uint32_t(final));
    EXPECT_EQ(z.value(Reg::MHPOS), uint32_t(final)) << "the panel's mirror holds the last echo";
    EXPECT_EQ(echoed, sentCount);

    EXPECT_EQ(bar->value(), final) << "the last echo leaves the thumb at the final position";
    EXPECT_EQ(edit->text(), QString::number(final));
    EXPECT_LE(maxInFlight, 2) << "one paced value, plus the final one on release";
    EXPECT_GE(sentCount, 3);
    EXPECT_EQ(sentCount, written);
    EXPECT_EQ(sim.commandCount(Reg::MHPOS), sentCount);
}
