// A new user's first run, driven through the X server as a fitter would: the
// administrator's password, the login, a new client, a new bike frame of that
// client, a new session on that frame, the session's pages, and the close. The
// data root then holds exactly the three records the dialogs wrote.

#include "tests/e2e/program_fixture.h"
#include "tests/e2e/screen_reader.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <functional>
#include <initializer_list>
#include <optional>

namespace {

using quarn::test::typeInto;
using quarn::test::until;
using quarn::test::XWindows;

// The keys that reach and press each New button of the home screen, as a
// keyboard user would: Tab moves the focus along the screen, Space presses the
// button. The main window opens with the focus on its tab bar, whose next stop
// is the search field, and gets it back on the button that opened a dialog once
// that dialog closes; the client list between two New buttons takes one Tab of
// its own.
const QStringList newClientKeys{"+Tab", "+Tab", "+space"};
const QStringList newBikeFrameKeys{"+Tab", "+Tab", "+space"};
// "New Session" belongs to a session column that is built anew whenever a
// client is chosen, so it comes late in the window's focus chain whatever its
// place on the screen: it is clicked where the screen reader finds it.

// The lines of a record file as the program writes them: CR LF after each.
QByteArray recordText(std::initializer_list<const char*> lines) {
    QByteArray text;
    for (const char* line : lines) text += QByteArray(line) + "\r\n";
    return text;
}

class NewUserTest : public quarn::test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(buses.start()) << "no accessibility bus";
        for (const auto& [name, value] : buses.environment()) setProgramVariable(name, value);
    }

    QString dataRoot() const { return QString::fromStdString(home().string()) + "/Quarn_Data_V7/"; }

    // Every file under the data root, by its path below it, sorted.
    QStringList dataFiles() const {
        QStringList found;
        QDirIterator it(dataRoot(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) found << QDir(dataRoot()).relativeFilePath(it.next());
        found.sort();
        return found;
    }

    QByteArray dataFile(const QString& path) const {
        QFile f(dataRoot() + path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Dismisses any box still over the main window (a first start can warn of a
    // missing report template); whether the main window is alone then.
    bool onlyMainWindow(const QString& mainWindow) {
        return until(
            [&] {
                const QStringList shown = visibleWindows();
                for (const QString& box : shown) {
                    if (box != mainWindow) typeInto(box, {"+Return"});
                }
                return shown == QStringList{mainWindow};
            },
            stepMs);
    }

    // Presses a New button (by `press`) and returns the dialog it opens. The
    // window queues keys and clicks until it answers, so they are given once.
    std::optional<QString> openDialog(const QString& mainWindow, const std::function<void()>& press) {
        press();
        QString dialog;
        const bool opened = until(
            [&] {
                for (const QString& shown : visibleWindows()) {
                    if (shown != mainWindow) dialog = shown;
                }
                return !dialog.isEmpty();
            },
            stepMs);
        if (opened) return dialog;
        return std::nullopt;
    }

    // Fills a dialog by its keyboard order and saves it with Return; whether it
    // closed and `record` appeared in the data root.
    bool fillAndSave(const QString& dialog, const QStringList& keys, const QString& record) {
        typeInto(dialog, keys + QStringList{"+Return"});
        return until([&] { return !visibleWindows().contains(dialog) && QFile::exists(dataRoot() + record); }, stepMs);
    }

    QString log() const { return QString::fromUtf8(file("log0.txt")); }

    quarn::test::AccessibilityBus buses;
};

TEST_F(NewUserTest, CreatesClientBikeFrameAndSessionAndLeavesExactlyTheirRecords) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(setAdministratorPassword());
    const std::optional<QString> mainWindow = logIn();
    ASSERT_TRUE(mainWindow) << program.readAll().constData() << file("log0.txt").constData();
    ASSERT_TRUE(onlyMainWindow(*mainWindow)) << visibleWindows().join(' ').toStdString();

    // The client: the birthday keeps its first date; a Tab goes through its
    // day, month and year before the sex box, whose Down chooses "Female".
    const QString client = QStringLiteral("ann@example.com/");
    const std::optional<QString> clientDialog = openDialog(*mainWindow, [&] { typeInto(*mainWindow, newClientKeys); });
    ASSERT_TRUE(clientDialog) << "no client dialog\n" << log().toStdString();
    ASSERT_TRUE(fillAndSave(*clientDialog,
                            {"Ann", "+Tab", "Smith", "+Tab", "Jr.", "+Tab", "ann@example.com", "+Tab", "555-0100",
                             "+Tab", "+Tab", "+Tab", "+Tab", "+Down"},
                            client + "info.client"))
        << dataFiles().join(' ').toStdString();

    // The bike frame: Down moves the type from "Road" to "Time Trial", Space
    // ticks "Fit Bike"; the year stays this year.
    const QString year = QString::number(QDate::currentDate().year());
    const QString bike = client + "Alpha_Beta_" + year + "_56_Time Trial/";
    ASSERT_TRUE(onlyMainWindow(*mainWindow));
    const std::optional<QString> bikeDialog = openDialog(*mainWindow, [&] { typeInto(*mainWindow, newBikeFrameKeys); });
    ASSERT_TRUE(bikeDialog) << "no bike frame dialog\n" << log().toStdString();
    ASSERT_TRUE(fillAndSave(*bikeDialog,
                            {"+Down", "+Tab", "+space", "+Tab", "Alpha", "+Tab", "Beta", "+Tab", "+Tab", "56"},
                            bike + "info.bike"))
        << dataFiles().join(' ').toStdString();

    const QString session = bike + "First fit/";
    ASSERT_TRUE(onlyMainWindow(*mainWindow));
    const QDateTime before = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
    quarn::test::ScreenReader reader(buses.address());
    const std::optional<quarn::test::Accessible> newSession =
        reader.waitFor([](const quarn::test::Accessible& widget) { return widget.name == "New Session"; }, stepMs);
    ASSERT_TRUE(newSession) << "no New Session button on the screen";
    const std::optional<QString> sessionDialog = openDialog(*mainWindow, [&] { quarn::test::click(*newSession); });
    ASSERT_TRUE(sessionDialog) << "no session dialog\n" << log().toStdString();
    ASSERT_TRUE(fillAndSave(*sessionDialog, {"First fit"}, session + "info.session"))
        << dataFiles().join(' ').toStdString();
    const QDateTime after = QDateTime::currentDateTime();

    // The new session is the active one: its pages open.
    EXPECT_TRUE(until([&] { return log().contains("SessionTabWidget::activeSessionAvailable"); }, stepMs))
        << log().toStdString();

    XWindows x;
    ASSERT_TRUE(x.ok());
    x.requestClose(static_cast<xcb_window_t>(mainWindow->toULong()));
    ASSERT_TRUE(program.waitForFinished(waitMs)) << program.readAll().constData();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAll().constData();

    QStringList records{client + "info.client", bike + "info.bike", session + "info.session"};
    records.sort();
    EXPECT_EQ(dataFiles().join('\n').toStdString(), records.join('\n').toStdString());
    EXPECT_EQ(dataFile(client + "info.client"),
              recordText({"<cyclist>", "\t<lastname>Smith</lastname>", "\t<firstname>Ann</firstname>",
                          "\t<suffix>Jr.</suffix>", "\t<phone>555-0100</phone>", "\t<e-mail>ann@example.com</e-mail>",
                          "\t<gender>Female</gender>", "\t<birthday>2000-01-01</birthday>",
                          "\t<ridingstyle>Elite</ridingstyle>", "\t<goals></goals>", "\t<injuries></injuries>",
                          "\t<training></training>", "\t<flexibility>High</flexibility>", "</cyclist>"}));
    EXPECT_EQ(dataFile(bike + "info.bike"),
              recordText({"<bike>", "\t<make>Alpha</make>", "\t<model>Beta</model>",
                          qPrintable("\t<year>" + year + "</year>"), "\t<size>56</size>", "\t<class>Time Trial</class>",
                          "\t<isFitBike>true</isFitBike>", "</bike>"}));

    // The start time is the moment of the save, to the second.
    const QByteArray sessionText = dataFile(session + "info.session");
    const QRegularExpressionMatch start =
        QRegularExpression("<startTime>(\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d)</startTime>")
            .match(QString::fromUtf8(sessionText));
    ASSERT_TRUE(start.hasMatch()) << sessionText.constData();
    const QDateTime started = QDateTime::fromString(start.captured(1), Qt::ISODate);
    EXPECT_LE(before, started);
    EXPECT_LE(started, after);
    EXPECT_EQ(sessionText,
              recordText({"<session>", "\t<title>First fit</title>",
                          qPrintable("\t<startTime>" + start.captured(1) + "</startTime>"),
                          "\t<operatorfirstname>Admin</operatorfirstname>", "\t<operatorlastname></operatorlastname>",
                          "\t<operatoremail>Admin</operatoremail>", "\t<postSessionNotes>", "\t\t<segment></segment>",
                          "\t</postSessionNotes>", "</session>"}));
}

}  // namespace
