// The panel against the simulated device over loopback UDP, from a LAN
// customisation file: probe, connected display, LMODE 3 after the dump, and
// the not-connected display once the device falls silent. The link timer is
// ticked by hand so that the run takes well under a second; after each tick
// the device and the panel exchange all they have to before the next one,
// so the handshake moves on by its replies, never by how fast they come.

#include "families.h"
#include "gfx_radiogroup.h"
#include "inputs_controller.h"
#include "logos_controller.h"
#include "qt_wait.h"
#include "simdevice.h"
#include "standby_dialog.h"
#include "store_timing.h"
#include "window_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QProgressBar>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QRandomGenerator>
#include <QUdpSocket>

namespace {

// A UDP port that is free now and that the system never hands out by
// itself (it lies below the range a bind to port 0 picks from), so that no
// other program takes it between this probe and the panel's bind. Another
// test process probing at the same moment starts from a port of its own.
quint16 quietUdpPort()
{
    int ephemeral = 32768;
    QFile range(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    if (range.open(QIODevice::ReadOnly)) ephemeral = QByteArray(range.readAll()).simplified().split(' ').value(0).toInt();
    const int low = 10000, span = std::max(1, ephemeral - low);
    const int start = int(QRandomGenerator::global()->bounded(span));
    for (int i = 0; i < span; ++i) {
        const quint16 port = quint16(low + (start + i) % span);
        QUdpSocket probe;
        if (probe.bind(QHostAddress::AnyIPv4, port)) return port;
    }
    ADD_FAILURE() << "no quiet UDP port below " << ephemeral;
    return 0;
}

class EndToEnd : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // Every datagram the device reads and every line it answers,
        // counted as they pass; a test looks at the datagrams too.
        sim.onTraffic = [this](const char*, bool in, const QByteArray& data) {
            if (in)
                ++datagramsRead;
            else
                linesAnswered += int(data.count("\r\n"));
            if (onTraffic) onTraffic(in, data);
        };
    }
    void TearDown() override
    {
        sim.onTraffic = nullptr;
        onTraffic = nullptr;
        WindowTest::TearDown();
    }
    // The windows, counting what the panel sends (a datagram each) and the
    // reply lines it takes in.
    void start()
    {
        WindowTest::start();
        z().setHandler(TZEPH350_d::Event::OnSentString, [this](TZEPH350_d*, int) { ++datagramsSent; });
        z().setHandler(TZEPH350_d::Event::OnRecString, [this](TZEPH350_d*, int) { ++linesTaken; });
    }
    // The device has read all the panel sent, and the panel has taken in
    // every line the device answered. (The dump's request raises no
    // OnSentString: ticks count it. A request the link's own timer made
    // meanwhile only makes the device read more.)
    bool exchanged() const { return datagramsRead >= datagramsSent + dumpsAsked && linesTaken == linesAnswered; }
    // Ticks the link by hand until `done` holds, all exchanged after each
    // tick; false when `ticks` steps of the handshake do not get there.
    template <class F>
    bool tickUntil(F done, int ticks = 12)
    {
        for (int i = 0; i < ticks && !done(); ++i) {
            if (z().linkState() == 3) ++dumpsAsked;  // this tick asks for every register
            z().LinkTimerTick();
            if (!zephtest::waitFor([&] { return exchanged(); })) {
                ADD_FAILURE() << "the device and the panel never caught up: read " << datagramsRead << " of "
                              << datagramsSent + dumpsAsked << ", taken " << linesTaken << " of " << linesAnswered;
                return false;
            }
        }
        return done();
    }
    // The device on a free UDP port, and the panel started from a LAN
    // customisation file that points at it, with the panel on `local` (0:
    // any free port).
    void startOnUdp(quint16 local = 0)
    {
        EXPECT_TRUE(sim.startUdp(0));
        writeFile(QStringLiteral("zeph350.ini"),
                  settingsFile({QStringLiteral("IP_ENABLE=1"), QStringLiteral("REMOTE_IP=127.0.0.1"),
                                QStringLiteral("REMOTE_PORT_ENTRY=%1").arg(sim.udpPort()),
                                QStringLiteral("LOCAL_PORT_ENTRY=%1").arg(local)}));
        start();
    }
    zeph::SimDevice sim;
    std::function<void(bool in, const QByteArray& data)> onTraffic;
    int datagramsSent = 0, dumpsAsked = 0, datagramsRead = 0, linesAnswered = 0, linesTaken = 0;
};

TEST_F(EndToEnd, LanFileFindsTheDeviceAndLosesItOnSilence)
{
    const quint16 local = quietUdpPort();
    startOnUdp(local);
    ASSERT_EQ(z().ConType(), CON_UDP);
    ASSERT_EQ(z().udpBoundPort(), local);
    EXPECT_TRUE(tail().endsWith(QStringLiteral("  UDP")));
    EXPECT_EQ(w().connection->text(), QStringLiteral("Device NOT connected"));

    ASSERT_TRUE(tickUntil([&] { return w().connection->text() == QLatin1String("    Device connected"); }));
    EXPECT_EQ(z().DEV(), uint32_t(zeph::SimDevice::DefaultModel));
    EXPECT_FALSE(w().connection->font().bold());

    ASSERT_TRUE(tickUntil([&] { return z().Ready(); }));
    EXPECT_TRUE(tickUntil([&] { return sim.value(zeph::Reg::LMODE) == 3; }, 2));
    EXPECT_GE(sim.commandCount(zeph::Reg::LMODE), 1);
    EXPECT_FALSE(w().BitBtn_initial_please->isVisibleTo(&w()));

    // The label as the loss leaves it, seen after every family has had the
    // event: the status timer blinks it from then on, whenever it ticks.
    QString lostText;
    std::optional<bool> lostBold;
    ASSERT_TRUE(z().subscribe(TZEPH350_d::Event::OnDEVchange, int(Family::Console) + 1, "loss seen",
                              [&](TZEPH350_d* d, int) {
                                  if (d->DEV() != 0) return;
                                  lostText = w().connection->text();
                                  lostBold = w().connection->font().bold();
                              }));
    sim.setSilent(true);
    ASSERT_TRUE(tickUntil([&] { return z().DEV() == 0; }));
    z().unsubscribe(TZEPH350_d::Event::OnDEVchange, int(Family::Console) + 1);
    EXPECT_EQ(lostText, QStringLiteral("Device NOT connected"));
    EXPECT_EQ(lostBold, true);
    EXPECT_EQ(w().connection->text(), QStringLiteral("Device NOT connected"));
    EXPECT_TRUE(w().Timer1->isActive());
    const bool bold = w().connection->font().bold();
    link().Timer1Timer();
    EXPECT_NE(w().connection->font().bold(), bold) << "the label blinks";
    z().SetConType(CON_NONE);
}

TEST_F(EndToEnd, AddressWithLeadingZerosStillReachesTheDevice)
{
    ASSERT_TRUE(sim.startUdp(0));
    start();
    prompts.dialogScript = [&](QDialog* dlg) {
        auto* d = static_cast<TIPConfigDlg*>(dlg);
        d->RBUdp->click();
        d->ELocalPort->setText(QStringLiteral("0"));  // any free port
        d->ERemotePort->setText(QString::number(sim.udpPort()));
        d->ERemoteAddr->setText(QStringLiteral("127.000.000.001"));
        d->BOk->click();
    };
    w().MIPConfig->trigger();
    ASSERT_EQ(z().ConType(), CON_UDP);
    EXPECT_TRUE(tickUntil([&] { return w().connection->text() == QLatin1String("    Device connected"); }));
    z().SetConType(CON_NONE);
}

// A whole logo store: the operator picks "Record logo", stores into logo 3,
// the device takes its time and reports the end; the storing window closes
// and the measured speed is written once.
TEST_F(EndToEnd, LogoStoreAgainstTheDevice)
{
    // A 180 x 192 logo of the 640 x 480 output: 450 x 360 pixels.
    sim.setValue(zeph::Reg::LHSIZ, 180);
    sim.setValue(zeph::Reg::LVSIZ, 192);
    sim.setLogoStoreMs(300, 1000);
    sim.holdClock();  // the store ends when the test says
    writeFile(QString::fromLatin1(StoreTimingFile), "777\r\n");
    startOnUdp();
    ASSERT_TRUE(tickUntil([&] { return z().Ready(); }));
    EXPECT_EQ(z().LMODE(), 3u);
    // The dump's LSTORE false measured nothing.
    EXPECT_EQ(readFile(QString::fromLatin1(StoreTimingFile)), QByteArray("777\r\n"));

    LogosController& logos = w().logos();
    logos.TabControl_logo->setCurrentIndex(2);
    ASSERT_TRUE(zephtest::waitFor([&] { return exchanged(); }));
    ASSERT_EQ(z().LMODE(), 1u);
    logos.new_SpeedButton_store->click();
    QComboBox* list = logos.ComboBox_lstore;
    ASSERT_TRUE(list->isVisibleTo(w().logoFramePage));
    list->hidePopup();
    list->setCurrentIndex(2);
    emit list->activated(2);

    Tstatus* status = windows->status.get();
    ASSERT_TRUE(zephtest::waitFor([&] { return exchanged(); }));
    ASSERT_TRUE(z().LSTORE());
    ASSERT_TRUE(status->isVisible());
    ASSERT_EQ(z().LPIXELSIZ(), 450u);
    ASSERT_EQ(z().LLINESIZ(), 360u);
    EXPECT_EQ(status->Gauge_store->maximum(), store_timing::calcul_temps(450, 360));
    link().Timer1Timer();
    link().Timer1Timer();
    // The device takes its time for the picture's bytes, then reports the end.
    sim.advance(sim.logoStoreMs(uint64_t(450) * 360 * 3));
    ASSERT_TRUE(zephtest::waitFor([&] { return exchanged() && !z().LSTORE(); }));

    EXPECT_FALSE(status->isVisible());
    EXPECT_EQ(logos.new_SpeedButton_store->text(), QStringLiteral("STORE"));
    EXPECT_EQ(z().lemptyEntry(4), false);
    EXPECT_FALSE(logos.slotEmpty(4));
    EXPECT_EQ(logos.assignment().new_Combologo[0]->itemText(4), QStringLiteral("Logo 3"));
    const int ticks = w().state.storeTicks;
    EXPECT_GE(ticks, 2);
    const QByteArray measured = QByteArray::number(*store_timing::measuredSpeed(ticks, 450, 360)) + "\r\n";
    EXPECT_EQ(readFile(QString::fromLatin1(StoreTimingFile)), measured);
    EXPECT_EQ(sim.commandCount(zeph::Reg::LSTORE), 1);

    // Another dump reports LSTORE false again: the file stays.
    writeFile(QString::fromLatin1(StoreTimingFile), "777\r\n");
    int reports = 0;
    z().setHandler(TZEPH350_d::Event::OnLSTOREchange, [&](TZEPH350_d*, int) { ++reports; });
    z().QueryAll();
    ASSERT_TRUE(zephtest::waitFor([&] { return reports > 0; }));
    EXPECT_FALSE(z().LSTORE());
    EXPECT_EQ(readFile(QString::fromLatin1(StoreTimingFile)), QByteArray("777\r\n"));
    z().SetConType(CON_NONE);
}

// A message recorded in the stand-by dialog reaches the simulated device
// byte by byte, in order, each byte in its own datagram after the echo of
// the one before.
TEST_F(EndToEnd, RecordedMessageReachesTheDeviceByteByByte)
{
    startOnUdp();
    w().show();
    ASSERT_TRUE(tickUntil([&] { return z().Ready(); }));
    QList<QByteArray> incoming;
    onTraffic = [&](bool in, const QByteArray& data) {
        if (in) incoming << data;
    };
    sim.clearCommands();

    action("MessageON1")->trigger();
    auto* dialog = w().state.win.Form_register_code_standby_projector;
    ASSERT_TRUE(dialog->isVisible());
    QTest::keyClicks(dialog->Memo_register_code_standby_projector, QStringLiteral("PWR"));
    QTest::keyClick(dialog->Memo_register_code_standby_projector, Qt::Key_Return);
    QTest::mouseClick(dialog->BitBtn_ok, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());

    const QList<uint32_t> message{'P', 'W', 'R', 13, 10};
    QList<uint32_t> arrived;
    const auto done = [&] {
        arrived.clear();
        for (const zeph::SimCommand& c : sim.commands())
            if (c.reg == zeph::Reg::MESSON && c.hasValue) arrived << c.value;
        return arrived.size() >= message.size() && z().MESSON() == message.back();
    };
    ASSERT_TRUE(zephtest::waitFor(done)) << arrived.size() << " bytes";
    // Whatever the last echo made the panel send has reached the device too.
    ASSERT_TRUE(zephtest::waitFor([&] { return exchanged(); }));
    done();
    EXPECT_EQ(arrived, message);
    EXPECT_EQ(sim.value(zeph::Reg::MESSCTRL), 1u);
    int bytesIn = 0;
    for (const QByteArray& d : incoming) {
        const int n = int(d.count("wo"));
        EXPECT_LE(n, 1) << d.toStdString();
        bytesIn += n;
    }
    EXPECT_EQ(bytesIn, message.size());
    z().SetConType(CON_NONE);
}

}  // namespace

// The input page against the device: a row's choice reaches that input
// only, and an input button switches the output, with the hourglass while
// the device takes it and the new input described when it is done.
TEST_F(EndToEnd, InputChoicesAndSwitchReachTheDevice)
{
    ASSERT_TRUE(sim.startUdp(0));
    sim.holdClock();  // the switch ends when the test says
    sim.setValue(zeph::Reg::IFAMM, 19);
    writeFile(QStringLiteral("zeph350.ini"),
              settingsFile({QStringLiteral("IP_ENABLE=1"), QStringLiteral("REMOTE_IP=127.0.0.1"),
                            QStringLiteral("REMOTE_PORT_ENTRY=%1").arg(sim.udpPort()),
                            QStringLiteral("LOCAL_PORT_ENTRY=0")}));
    start();
    ASSERT_TRUE(tickUntil([&] { return z().Ready(); }));
    auto* status = w().findChild<QLabel*>(QStringLiteral("Label_status_ifamm"));
    EXPECT_EQ(status->text(), QStringLiteral("XGA"));

    auto* type2 = w().findChild<QComboBox*>(QStringLiteral("ComboBox_signaltype2"));
    type2->setCurrentIndex(8);
    emit type2->activated(8);
    ASSERT_TRUE(zephtest::waitFor([&] { return exchanged(); }));
    EXPECT_EQ(type2->currentIndex(), 8);
    EXPECT_EQ(z().PCHAN(), 2u);
    EXPECT_EQ(sim.perInput(zeph::Reg::PRGBI, 2), 8u);
    EXPECT_EQ(sim.perInput(zeph::Reg::PRGBI, 1), 0u);

    sim.setValue(zeph::Reg::IFAMM, 4);
    w().label_input[2]->click();
    ASSERT_TRUE(zephtest::waitFor([&] { return exchanged(); }));
    ASSERT_TRUE(z().TAKE());
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(w().label_input[2]->isChecked()) << "until the device reports the switch";
    sim.advance(zeph::SimDevice::SwitchMs);
    ASSERT_TRUE(zephtest::waitFor([&] { return exchanged(); }));
    EXPECT_EQ(z().ICHM(), 3u);
    EXPECT_FALSE(z().TAKE());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(w().label_input[2]->isChecked());
    EXPECT_FALSE(w().label_input[0]->isChecked());
    EXPECT_EQ(status->text(), QStringLiteral("PAL std (4,43/50)"));
    z().SetConType(CON_NONE);
}

// The four-input device lays the window out for four inputs; a lost link
// keeps that layout under the family's name, and the device found again
// lays it out once more without cutting the reference list further.
TEST_F(EndToEnd, FourInputDeviceFoundLostAndFoundAgain)
{
    sim.setModel(26);
    startOnUdp();
    auto* refreq = w().findChild<QComboBox*>(QStringLiteral("combo_refreq"));
    ASSERT_TRUE(tickUntil([&] { return z().Ready(); }));
    EXPECT_EQ(tail(), QStringLiteral("Zeph-Oak remote control  UDP"));
    EXPECT_TRUE(w().label_input[4]->isHidden());
    EXPECT_EQ(w().label_input[3]->geometry(), QRect(516, 5, 140, 33));
    EXPECT_EQ(refreq->count(), 5);

    sim.setSilent(true);
    ASSERT_TRUE(tickUntil([&] { return z().DEV() == 0; }));
    EXPECT_EQ(tail(), QStringLiteral("Zeph-Cedar remote control  UDP"));
    EXPECT_TRUE(w().label_input[4]->isHidden());

    sim.setSilent(false);
    ASSERT_TRUE(tickUntil([&] { return z().DEV() == 26; }));
    EXPECT_EQ(tail(), QStringLiteral("Zeph-Oak remote control  UDP"));
    EXPECT_EQ(refreq->count(), 5);
    EXPECT_EQ(refreq->itemText(4), QStringLiteral("Follow  Input 4"));
    z().SetConType(CON_NONE);
}

// The demo's device answers per input: after the register dump each input
// shows its own "Used" box, impedance, signal type and standard, inputs 2
// to 8 included.
TEST_F(EndToEnd, EveryInputShowsItsOwnValuesAfterTheDump)
{
    sim.setValue(zeph::Reg::PCHAN, 1);
    startOnUdp();
    ASSERT_TRUE(tickUntil([&] { return z().Ready(); }));
    InputsController& in = w().inputs();
    for (int i = 1; i <= 8; ++i) {
        const size_t row = size_t(i - 1);
        EXPECT_TRUE(in.Label_input_[row]->isChecked()) << "Used " << i;
        EXPECT_EQ(in.GfxRadioButton_HiZ[row]->ItemIndex(), int(sim.perInput(zeph::Reg::PLOAD, i))) << "load " << i;
        auto* type = w().findChild<QComboBox*>(QStringLiteral("ComboBox_signaltype%1").arg(i));
        EXPECT_EQ(type->currentIndex(), int(sim.perInput(zeph::Reg::PRGBI, i))) << "type " << i;
        auto* standard = w().findChild<QComboBox*>(QStringLiteral("ComboBox_standard%1").arg(i));
        EXPECT_EQ(standard->currentIndex(), int(sim.perInput(zeph::Reg::PISTD, i))) << "standard " << i;
    }
    // Both loads are seen among the inputs, and the pointer ends where the
    // device has it.
    EXPECT_EQ(in.GfxRadioButton_HiZ[4]->ItemIndex(), 0);
    EXPECT_EQ(in.GfxRadioButton_HiZ[1]->ItemIndex(), 1);
    EXPECT_EQ(z().PCHAN(), 1u);
}
