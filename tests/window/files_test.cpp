// The customisation files: validity, the lines written, the apply order and
// the keeping of what the operator wrote.

#include "window_fixture.h"

#include <QAbstractButton>
#include <QFileInfo>

namespace {

struct ValidityCase {
    const char* what;
    QStringList changes;
    bool valid;
};

class FileValidity : public WindowTest, public ::testing::WithParamInterface<ValidityCase> {};

TEST_P(FileValidity, AcceptsOrRejectsTheWholeFile)
{
    const ValidityCase& c = GetParam();
    // The extra "1=Camera" line is the marker for acceptance: an accepted file puts "Camera" on
    // the first input label, while a rejected one leaves the design caption "Input 1".
    writeFile(QStringLiteral("zeph350.ini"), settingsFile(c.changes + QStringList{QStringLiteral("1=Camera")}));
    start();
    // A rejected file leaves the design captions and the serial link on COM1.
    EXPECT_EQ(w().label_input[0]->text(), c.valid ? QStringLiteral("Camera") : QStringLiteral("Input 1")) << c.what;
    if (!c.valid) {
        EXPECT_EQ(z().ConType(), CON_RS232) << c.what;
        EXPECT_EQ(z().Port(), QStringLiteral("COM1")) << c.what;
    }
}

// Going by the labels, a bare key with no "=" stands for a line left out. COM10 is the highest
// port accepted, and the port name must be upper case. An empty caption or logo name rejects the
// whole file, but empty LAN values do not. "ip_enable=0" stands in for the removed IP_ENABLE line,
// so the key names match without regard to case.
INSTANTIATE_TEST_SUITE_P(
    Table, FileValidity,
    ::testing::Values(ValidityCase{"as written", {}, true},
                      ValidityCase{"COM10", {QStringLiteral("0=COM10")}, true},
                      ValidityCase{"port beyond COM10", {QStringLiteral("0=COM11")}, false},
                      ValidityCase{"port in lower case", {QStringLiteral("0=com1")}, false},
                      ValidityCase{"port missing", {QStringLiteral("0")}, false},
                      ValidityCase{"one empty caption", {QStringLiteral("12=")}, false},
                      ValidityCase{"one empty logo name", {QStringLiteral("26=")}, false},
                      ValidityCase{"a caption missing", {QStringLiteral("5")}, false},
                      ValidityCase{"no IP_ENABLE", {QStringLiteral("IP_ENABLE")}, false},
                      ValidityCase{"no REMOTE_IP", {QStringLiteral("REMOTE_IP")}, false},
                      ValidityCase{"empty LAN values", {QStringLiteral("REMOTE_IP="), QStringLiteral("IP_ENABLE=")}, true},
                      ValidityCase{"names in other case", {QStringLiteral("ip_enable=0"), QStringLiteral("IP_ENABLE")}, true}));

// windows.reset() tears the window down, so the next start() reads the rewritten file afresh. Key
// 3 lands on label_input[2] because the caption keys count from 1 and the labels from 0.
TEST_F(WindowTest, ReadsLfAndCrLfFilesAlike)
{
    for (const char* eol : {"\r\n", "\n"}) {
        writeFile(QStringLiteral("zeph350.ini"), settingsFile({QStringLiteral("3=Cam é")}, eol));
        start();
        EXPECT_EQ(w().label_input[2]->text(), QStringLiteral("Cam é")) << (eol[0] == '\n' ? "LF" : "CR LF");
        windows.reset();
    }
}

// The layout is key 0 for the port, 1–8 for input captions, 9–16 for audio captions, 17 and 18,
// 19–26 for logo names, then four LAN lines: 1+8+8+2+8+4 = 31.
TEST_F(WindowTest, WritesExactlyTheThirtyOneLines)
{
    writeFile(QStringLiteral("zeph350.ini"),
              settingsFile({QStringLiteral("2=Cam é"), QStringLiteral("24=Sponsor"), QStringLiteral("IP_ENABLE=1"),
                            QStringLiteral("REMOTE_IP=127.1.2.3"), QStringLiteral("REMOTE_PORT_ENTRY=10200"),
                            QStringLiteral("LOCAL_PORT_ENTRY=0")}));
    start();
    w().close();
    QStringList expected;
    expected << QStringLiteral("0=COM1");  // the LAN link checks no port item
    for (int i = 1; i <= 8; ++i) expected << QStringLiteral("%1=%2").arg(i).arg(i == 2 ? QStringLiteral("Cam é") : QStringLiteral("Input %1").arg(i));
    for (int i = 1; i <= 8; ++i) expected << QStringLiteral("%1=Audio %2").arg(i + 8).arg(i);
    expected << QStringLiteral("17=None") << QStringLiteral("18=Frame");
    for (int i = 1; i <= 8; ++i)
        expected << QStringLiteral("%1=%2").arg(i + 18).arg(i == 6 ? QStringLiteral("Sponsor") : QStringLiteral("Logo %1").arg(i));
    expected << QStringLiteral("IP_ENABLE=1") << QStringLiteral("REMOTE_IP=127.1.2.3")
             << QStringLiteral("REMOTE_PORT_ENTRY=10200") << QStringLiteral("LOCAL_PORT_ENTRY=0");
    const QByteArray written = readFile(QStringLiteral("zeph350.ini"));
    // Every line, the last included, ends in CR LF, and the text is compared as Latin-1, so "é"
    // must be written as one byte.
    EXPECT_EQ(written, expected.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");  // single-byte text
    // This checks the expected list itself, so a slip in the loops above cannot pass unnoticed.
    EXPECT_EQ(expected.size(), 31);
}

// Index 27 is the 28th line, the first after keys 0–26, which is IP_ENABLE. It holds 0 while the
// link is serial and becomes 2 once the component is switched to CON_TCP.
TEST_F(WindowTest, SavesThePortItemAndTheLinkCode)
{
    start();
    link().COMClick(7, &w());
    EXPECT_EQ(files().settingsLines().first(), QStringLiteral("0=COM7"));
    EXPECT_EQ(files().settingsLines()[27], QStringLiteral("IP_ENABLE=0"));
    z().SetConType(CON_TCP);
    EXPECT_EQ(files().settingsLines()[27], QStringLiteral("IP_ENABLE=2"));
}

// The connection events record the order in which the file's values reach
// the component.
TEST_F(WindowTest, AppliesAddressPortsThenLinkType)
{
    const quint16 free = 0;  // port 0: nothing to collide with
    writeFile(QStringLiteral("zeph350.ini"),
              settingsFile({QStringLiteral("0=COM3"), QStringLiteral("IP_ENABLE=1"), QStringLiteral("REMOTE_IP=127.0.0.1"),
                            QStringLiteral("REMOTE_PORT_ENTRY=10100"), QStringLiteral("LOCAL_PORT_ENTRY=%1").arg(free)}));
    start();
    QStringList order;
    // The handlers are installed after start(), so the load at start-up is not logged; only the
    // open() below is. Each entry records the event name with the ConType current when it fires.
    for (auto e : {TZEPH350_d::Event::OnIpRemoteAddresschange, TZEPH350_d::Event::OnIpRemotePortchange,
                   TZEPH350_d::Event::OnIpLocalPortchange, TZEPH350_d::Event::OnConTypechange})
        z().setHandler(e, [&order, e](TZEPH350_d* s, int) {
            order << QString::fromLatin1(TZEPH350_d::eventName(e)) + QLatin1Char(':') +
                         QString::number(s->ConType());
        });
    // Setting the file name and then calling open() reloads the file without going through a
    // dialog.
    w().state.Settings_file_name = QStringLiteral("zeph350.ini");
    files().open();
    // COM3 first (serial), then address, remote port, local port, then UDP.
    EXPECT_EQ(order, (QStringList{QStringLiteral("OnConTypechange:1"), QStringLiteral("OnIpRemoteAddresschange:1"),
                                  QStringLiteral("OnIpRemotePortchange:1"), QStringLiteral("OnIpLocalPortchange:1"),
                                  QStringLiteral("OnConTypechange:2")}));
    // The port item stays COM3 even though the link ends on UDP.
    EXPECT_EQ(z().Port(), QStringLiteral("COM3"));
    EXPECT_TRUE(tail().endsWith(QStringLiteral("  UDP"))) << tail().toStdString();
    // The menu follows the link type: the IP item is checked and the COM3 item (index 2) is not.
    EXPECT_TRUE(w().MIPConfig->isChecked());
    EXPECT_FALSE(w().comItems[2]->isChecked());
}

// The remote and local strings go into the file as written; applied says whether the TCP link
// should result.
struct PortCase {
    const char* remote;
    const char* local;
    bool applied;
};

class FilePorts : public WindowTest, public ::testing::WithParamInterface<PortCase> {};

TEST_P(FilePorts, AUnusablePortEndsOnCom1)
{
    const PortCase& c = GetParam();
    // IP_ENABLE=2 asks for TCP; an unusable port on either side falls back to serial on COM1.
    writeFile(QStringLiteral("zeph350.ini"),
              settingsFile({QStringLiteral("IP_ENABLE=2"), QStringLiteral("REMOTE_IP=127.9.8.7"),
                            QStringLiteral("REMOTE_PORT_ENTRY=") + QLatin1String(c.remote),
                            QStringLiteral("LOCAL_PORT_ENTRY=") + QLatin1String(c.local)}));
    start();
    // The address is applied before the ports in every case.
    EXPECT_EQ(z().IpRemoteAddress(), QStringLiteral("127.9.8.7"));
    EXPECT_EQ(z().ConType(), c.applied ? CON_TCP : CON_RS232) << c.remote << " " << c.local;
    if (!c.applied) {
        EXPECT_EQ(z().Port(), QStringLiteral("COM1"));
    }
    z().SetConType(CON_NONE);
}

// Local port 0 is accepted, but remote 0 and "00" are not. 65535 is the top value, and 65536 and a
// value too large for any integer are refused. A sign, "$" hex, an empty value and a leading space
// are refused too.
INSTANTIATE_TEST_SUITE_P(Table, FilePorts,
                         ::testing::Values(PortCase{"10100", "65535", true}, PortCase{"10100", "0", true},
                                           PortCase{"0", "10000", false}, PortCase{"00", "10000", false},
                                           PortCase{"10100", "abc", false}, PortCase{"65536", "10000", false},
                                           PortCase{"10100", "-1", false}, PortCase{"99999999999", "10000", false},
                                           PortCase{"10100", "", false}, PortCase{"$2774", "10000", false},
                                           PortCase{"10100", " 10000", false}));

TEST_F(WindowTest, FileAddressIsStoredInCanonicalForm)
{
    writeFile(QStringLiteral("zeph350.ini"), settingsFile({QStringLiteral("REMOTE_IP=010.0.0.5")}));
    start();
    EXPECT_EQ(z().IpRemoteAddress(), QStringLiteral("10.0.0.5"));
}

// The lower-case port rejects the file. Its bytes are kept unchanged in zeph350.ini.bak before the
// exit save overwrites zeph350.ini with the design values.
TEST_F(WindowTest, RejectedFileIsKeptBesideTheExitSave)
{
    const QByteArray original = settingsFile({QStringLiteral("0=com2"), QStringLiteral("1=Camera")});
    writeFile(QStringLiteral("zeph350.ini"), original);
    start();
    w().close();
    EXPECT_EQ(readFile(QStringLiteral("zeph350.ini.bak")), original);
    EXPECT_TRUE(readFile(QStringLiteral("zeph350.ini")).startsWith("0=COM1\r\n1=Input 1\r\n"));
}

// The second rejected file, other.ini, does not take the place of the first one's backup.
TEST_F(WindowTest, RejectedFileIsKeptAfterAnotherRejectedOpen)
{
    const QByteArray original = settingsFile({QStringLiteral("0=com2"), QStringLiteral("1=Camera")});
    writeFile(QStringLiteral("zeph350.ini"), original);
    writeFile(QStringLiteral("other.ini"), settingsFile({QStringLiteral("2=")}));
    start();
    w().state.Settings_file_name = QStringLiteral("other.ini");
    files().open();  // rejected as well
    w().close();
    EXPECT_EQ(readFile(QStringLiteral("zeph350.ini.bak")), original);
}

// The operator fixes a rejected file while the panel runs, and makes
// another slip (the port put right, a caption lost): what the save
// replaces is what is on disk then, and that is what is kept. Backups
// made earlier stay.
struct EditCase {
    const char* what;
    bool saveFirst;  // "Save" before the edit: the first content kept then
    bool openAgain;  // the edited file opened, and rejected, again
};

class RejectedFileEdited : public WindowTest, public ::testing::WithParamInterface<EditCase> {};

// Without saveFirst, only the edited content is on disk when a save replaces it, so it alone goes
// into .bak. With saveFirst, "Save" keeps the first content in .bak and the exit save puts the
// edited one in .1.bak.
TEST_P(RejectedFileEdited, TheSaveKeepsWhatItReplaces)
{
    const EditCase& c = GetParam();
    const QByteArray first = settingsFile({QStringLiteral("0=com2"), QStringLiteral("1=Camera")});
    const QByteArray edited = settingsFile({QStringLiteral("0=COM2"), QStringLiteral("1=Camera"), QStringLiteral("2=")});
    writeFile(QStringLiteral("zeph350.ini"), first);
    start();
    if (c.saveFirst) action("Save1")->trigger();  // the name dialog cancelled: zeph350.ini
    writeFile(QStringLiteral("zeph350.ini"), edited);
    if (c.openAgain) {
        // openAnswer is the path the Open dialog hands back.
        prompts.openAnswer = scratch.path(QStringLiteral("zeph350.ini"));
        action("Open1")->trigger();
        EXPECT_EQ(w().label_input[0]->text(), QStringLiteral("Input 1")) << c.what;
    }
    w().close();
    // kept.value(1) is used rather than kept[1] so that the one-element list is never indexed out
    // of range.
    const QList<QByteArray> kept = c.saveFirst ? QList<QByteArray>{first, edited} : QList<QByteArray>{edited};
    EXPECT_EQ(readFile(QStringLiteral("zeph350.ini.bak")), kept[0]) << c.what;
    EXPECT_EQ(readFile(QStringLiteral("zeph350.ini.1.bak")), kept.value(1)) << c.what;
    // No case makes more than two backups.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("zeph350.ini.2.bak"))) << c.what;
    EXPECT_TRUE(readFile(QStringLiteral("zeph350.ini")).startsWith("0=COM1\r\n1=Input 1\r\n")) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Table, RejectedFileEdited,
                         ::testing::Values(EditCase{"edited and opened again", false, true},
                                           EditCase{"edited only", false, false},
                                           EditCase{"saved, edited and opened again", true, true}));

// With no settings file at start, nothing is kept, the exit save still creates zeph350.ini, and
// the link is serial.
TEST_F(WindowTest, MissingFileLeavesNoBackup)
{
    start();
    w().close();
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("zeph350.ini.bak")));
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral("zeph350.ini")));
    EXPECT_EQ(z().ConType(), CON_RS232);
}

TEST_F(WindowTest, ExitSaveIsSilentButAnExplicitSaveReportsFailure)
{
    start();
    // A path into a directory that does not exist makes both saves fail.
    w().state.Settings_file_name = scratch.path(QStringLiteral("no/such/dir/x.ini"));
    // The exit save fails without a word, while the explicit save raises exactly one error
    // message.
    EXPECT_FALSE(files().save(CustomFiles::SaveKind::Exit));
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_FALSE(files().save(CustomFiles::SaveKind::Explicit));
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].icon, Prompter::Icon::Error);
}

TEST_F(WindowTest, StoreTimingFileIsCheckedAtStart)
{
    struct Case {
        QByteArray content;
        QByteArray after;
    };
    // A refused file is the operator's typing ("3l7" for 317): it is kept
    // under its backup name, beside an earlier backup, before "240" goes in.
    writeFile(QStringLiteral("zeph350logo.ini.bak"), "an earlier backup\r\n");
    // Only "17\r\n" is kept. Zero, letters, empty content, "-3" without a line end, "$" hex, a
    // leading space and "3l7" are all refused.
    for (const Case& c : {Case{"0\r\n", "240\r\n"}, Case{"abc\r\n", "240\r\n"}, Case{"", "240\r\n"},
                          Case{"-3", "240\r\n"}, Case{"$F0\r\n", "240\r\n"}, Case{" 17\r\n", "240\r\n"},
                          Case{"3l7\r\n", "240\r\n"}, Case{"17\r\n", "17\r\n"}}) {
        writeFile(QStringLiteral("zeph350logo.ini"), c.content);
        start();
        EXPECT_EQ(readFile(QStringLiteral("zeph350logo.ini")), c.after) << c.content.constData();
        const bool refused = c.after != c.content;
        // A refused file goes to .1.bak because zeph350logo.ini.bak already exists. Removing
        // .1.bak after each round sends the next refusal there again.
        EXPECT_EQ(QFileInfo::exists(QStringLiteral("zeph350logo.ini.1.bak")), refused) << c.content.constData();
        if (refused) {
            EXPECT_EQ(readFile(QStringLiteral("zeph350logo.ini.1.bak")), c.content);
        }
        QFile::remove(QStringLiteral("zeph350logo.ini.1.bak"));
        windows.reset();
    }
    // The earlier backup is untouched after every round.
    EXPECT_EQ(readFile(QStringLiteral("zeph350logo.ini.bak")), QByteArray("an earlier backup\r\n"));
    QFile::remove(QStringLiteral("zeph350logo.ini"));
    start();
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("zeph350logo.ini")));  // not created at start
}

TEST_F(WindowTest, FilesMenuDialogsAndSaveFlow)
{
    start();
    // "Save" right after start asks for a name; cancelling writes zeph350.ini.
    QFile::remove(QStringLiteral("zeph350.ini"));
    prompts.saveAnswer.clear();
    action("Save1")->trigger();
    // fileTitles records each dialog's title followed by its filter parts, all separated by "|".
    EXPECT_EQ(prompts.fileTitles.value(0),
              QStringLiteral("Save Your Customization|Your customization (*.ini)|*.ini"));
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral("zeph350.ini")));

    w().label_input[3]->setText(QStringLiteral("Studio"));
    prompts.saveAnswer = scratch.path(QStringLiteral("show"));
    // The answer "show" has no extension, so the file is written as show.ini.
    action("Saveas1")->trigger();
    EXPECT_TRUE(readFile(scratch.path(QStringLiteral("show.ini"))).contains("4=Studio\r\n"));

    // Open re-applies the file's names, and exit still writes zeph350.ini.
    writeFile(scratch.path(QStringLiteral("other.ini")),
              settingsFile({QStringLiteral("7=Lectern"), QStringLiteral("20=Brand")}));
    prompts.openAnswer = scratch.path(QStringLiteral("other.ini"));
    action("Open1")->trigger();
    EXPECT_EQ(prompts.fileTitles.last(), QStringLiteral("Open Your Customization|Your customization (*.ini)|*.ini"));
    EXPECT_EQ(w().label_input[6]->text(), QStringLiteral("Lectern"));
    // Key 20 shows up in Logo_names[3], as key 19 shows up in Logo_names[2] below.
    EXPECT_EQ(w().state.Logo_names[3], QStringLiteral("Brand"));
    w().close();
    // The exit save writes the values now in the panel, those opened from other.ini, to
    // zeph350.ini and not to other.ini.
    const QByteArray exitFile = readFile(QStringLiteral("zeph350.ini"));
    EXPECT_TRUE(exitFile.contains("\r\n7=Lectern\r\n")) << exitFile.constData();
    EXPECT_TRUE(exitFile.contains("\r\n20=Brand\r\n"));
}

// "New" puts the input and audio captions back to their design text but leaves the logo names as
// the file set them.
TEST_F(WindowTest, NewRestoresTheCaptionsOnly)
{
    writeFile(QStringLiteral("zeph350.ini"), settingsFile({QStringLiteral("1=Camera"), QStringLiteral("16=Mic"),
                                                           QStringLiteral("19=Brand")}));
    start();
    action("New1")->trigger();
    EXPECT_EQ(w().label_input[0]->text(), QStringLiteral("Input 1"));
    EXPECT_EQ(w().Label_audio[7]->text(), QStringLiteral("Audio 8"));
    EXPECT_EQ(w().state.Logo_names[2], QStringLiteral("Brand"));
}

}  // namespace
