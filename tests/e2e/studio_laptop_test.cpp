// The program on a studio laptop (1366 x 768), read through a screen reader
// through a whole fitting day: the first-run password question, both formats
// of the assessment with its help, the Kro page and its selection window, the
// pose page, the report page with both report dialogs and the fit-summary
// picker, and the profile. On each, every label on show lies whole inside its
// window, no two labels overlap, every control has a name and no three fields
// share one; every window that opens stays over the window that asked for it
// and has a title of its own; and a client asking every object for all its
// properties at once leaves the program running. Every screen and window it
// checks is kept as a picture (in QUARN_TOUR_FOLDER when it is set, for the
// README's tour).

#include "assessment/pelk_assessment.h"
#include "core/records/record_io.h"
#include "tests/e2e/reader_program_fixture.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QDir>
#include <QHash>
#include <QImage>

#include <optional>
#include <string>
#include <vector>

namespace {

using quarn::test::Accessible;
using quarn::test::described;
using quarn::test::named;
using quarn::test::typeInto;
using quarn::test::until;
using quarn::test::VirtualScreen;
using quarn::test::XWindows;

constexpr int screenWidth = 1366;
constexpr int screenHeight = 768;

class StudioLaptopTest : public quarn::test::ReaderProgramTest {
protected:
    void SetUp() override {
        ReaderProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        setProgramVariable("QUARN_SERIAL_PORTS", QString());  // these screens need no tracker
    }

    // The labels on show, with a name to read, of the program's window that
    // stands at `window` (not those of a window behind it).
    std::vector<Accessible> labelsIn(const QRect& window) {
        std::vector<Accessible> labels;
        bool inWindow = false;
        for (const Accessible& widget : reader->read()) {
            if (widget.depth == 1) inWindow = widget.place == window;
            if (inWindow && widget.role == "label" && !widget.name.trimmed().isEmpty() &&
                widget.place.intersects(window)) {
                labels.push_back(widget);
            }
        }
        return labels;
    }

    // Every label that shows in `window` is whole inside it, and none covers
    // another; `what` names the screen in failures. A window of one text view
    // (the help) shows no label.
    void expectReadable(const QRect& window, const char* what, bool withLabels = true) {
        SCOPED_TRACE(what);
        const QRect laptop(0, 0, screenWidth, screenHeight);
        const std::vector<Accessible> labels = labelsIn(window);
        EXPECT_EQ(labels.empty(), !withLabels) << screen();
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const Accessible& label = labels[i];
            // Rows scrolled below a view are not cut, only out of sight: the
            // sides are what a label too wide for its window loses.
            EXPECT_GE(label.place.left(), window.left()) << label.name.toStdString();
            EXPECT_LE(label.place.right(), window.right()) << label.name.toStdString();
            EXPECT_TRUE(laptop.contains(QRect(label.place.left(), window.top(), label.place.width(), 1)))
                << label.name.toStdString();
            if (!window.contains(label.place)) continue;
            for (std::size_t j = i + 1; j < labels.size(); ++j) {
                if (!window.contains(labels[j].place)) continue;
                // A pixel of shared border is no overlap.
                const QRect shared = label.place.intersected(labels[j].place);
                EXPECT_TRUE(shared.width() <= 1 || shared.height() <= 1)
                    << "\"" << label.name.toStdString() << "\" over \"" << labels[j].name.toStdString() << "\"";
            }
        }
    }

    // The widgets on show of the program's window that stands at `window`.
    std::vector<Accessible> widgetsIn(const QRect& window) {
        std::vector<Accessible> widgets;
        bool inWindow = false;
        for (const Accessible& widget : reader->read()) {
            if (widget.depth == 1) inWindow = widget.place == window;
            if (inWindow && widget.place.intersects(window)) widgets.push_back(widget);
        }
        return widgets;
    }

    // Every control in `window` has a name, and no three fields share one.
    void expectNamed(const QRect& window, const char* what) {
        SCOPED_TRACE(what);
        static const QStringList controls = {"push button", "toggle button", "check box", "radio button",
                                             "text", "password text", "combo box", "spin button", "page tab"};
        static const QStringList fields = {"text", "password text", "combo box", "spin button"};
        QHash<QString, int> fieldNames;
        for (const Accessible& widget : widgetsIn(window)) {
            if (!controls.contains(widget.role)) continue;
            EXPECT_FALSE(widget.name.trimmed().isEmpty())
                << widget.role.toStdString() << " at " << widget.place.x() << "," << widget.place.y();
            if (fields.contains(widget.role) && !widget.name.isEmpty()) ++fieldNames[widget.name];
        }
        for (auto it = fieldNames.cbegin(); it != fieldNames.cend(); ++it)
            EXPECT_LT(it.value(), 3) << it.value() << " fields named \"" << it.key().toStdString() << "\"";
    }

    // The window `dialog` stays over the program's window `owner` and has a
    // title of its own.
    void expectOver(XWindows& x, const QString& dialog, const QString& owner, const char* what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(x.transientFor(static_cast<xcb_window_t>(dialog.toULong())),
                  static_cast<xcb_window_t>(owner.toULong()));
        const QString title = quarn::test::xdotool({"getwindowname", dialog}).trimmed();
        EXPECT_FALSE(title.isEmpty() || title == "QuarnApp") << title.toStdString();
    }

    // The whole check of one screen of the main window or of one window.
    void expectWhole(const QRect& window, const char* what, bool withLabels = true) {
        expectReadable(window, what, withLabels);
        expectNamed(window, what);
        expectAllPropertiesAnswered(what);
    }

    // Opens the window that `button` opens over `owner`, checks it whole and
    // closes it with Escape.
    void checkWindow(XWindows& x, const QString& owner, const QString& button, const QString& shows,
                     const char* what, bool withLabels = true) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(clickOn(named("push button", button))) << screen();
        const std::optional<QString> window = waitForDialog(owner);
        ASSERT_TRUE(window) << screen();
        ASSERT_TRUE(reader->waitFor([&](const Accessible& w) { return w.name == shows; }, stepMs)) << screen();
        const std::optional<QRect> area = dialogArea(x, *window);
        ASSERT_TRUE(area);
        expectOver(x, *window, owner, what);
        expectWhole(*area, what, withLabels);
        keep(x, *window, what);
        quarn::test::typeInto(*window, {"+Escape"});
        ASSERT_TRUE(until([&] { return !visibleWindows().contains(*window); }, stepMs));
    }

    // A second client whose session holds a current-format assessment.
    void writePagedSession() {
        const QString client = dataRoot() + "bob@example.com/";
        const QString session = client + "Gamma_Delta_2020_54_Road/Paged fit/";
        ASSERT_TRUE(QDir().mkpath(session));
        const auto write = [](const QString& path, const QByteArray& text) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(text);
        };
        write(client + "info.client",
              "<cyclist>\r\n\t<lastname>Young</lastname>\r\n\t<firstname>Bob</firstname>\r\n"
              "\t<e-mail>bob@example.com</e-mail>\r\n</cyclist>\r\n");
        write(client + "Gamma_Delta_2020_54_Road/info.bike",
              "<bike>\r\n\t<make>Gamma</make>\r\n\t<model>Delta</model>\r\n\t<year>2020</year>\r\n"
              "\t<size>54</size>\r\n\t<class>Road</class>\r\n\t<isFitBike>false</isFitBike>\r\n</bike>\r\n");
        write(session + "info.session",
              "<session>\r\n\t<title>Paged fit</title>\r\n\t<startTime>2026-06-15T09:30:00</startTime>\r\n"
              "</session>\r\n");
        quarn::PelkAssessmentRecord assessment;
        assessment.set_file_name(quarn::toString8(session + "pelk.assessment"));
        ASSERT_TRUE(assessment.write_file().is_okay());
    }

    // Asks every object on show for all its properties; the program answers
    // each and keeps running.
    void expectAllPropertiesAnswered(const char* what) {
        SCOPED_TRACE(what);
        const std::vector<Accessible> widgets = reader->read();
        ASSERT_FALSE(widgets.empty());
        int answered = 0;
        for (const Accessible& widget : widgets) answered += reader->askAllProperties(widget);
        EXPECT_EQ(answered, static_cast<int>(widgets.size()));
        EXPECT_TRUE(running()) << program.readAll().constData();
    }

    // A window's picture once it has settled, kept for the tour.
    void keep(XWindows& x, const QString& window, const char* what) {
        const QRect area = x.geometry(static_cast<xcb_window_t>(window.toULong()));
        const QImage picture = x.settledGrab(area, waitMs);
        ASSERT_FALSE(picture.isNull()) << what;
        const QString folder = qEnvironmentVariableIsSet("QUARN_TOUR_FOLDER")
                                   ? qEnvironmentVariable("QUARN_TOUR_FOLDER")
                                   : QString::fromStdString(scratch().string());
        const QString name = QStringLiteral("%1/%2x%3-%4.png").arg(folder).arg(screenWidth).arg(screenHeight).arg(what);
        EXPECT_TRUE(picture.convertToFormat(QImage::Format_Indexed8).save(name)) << name.toStdString();
    }

    // Where the window `dialog` stands on the screen.
    std::optional<QRect> dialogArea(XWindows& x, const QString& dialog) {
        const QRect area = x.geometry(static_cast<xcb_window_t>(dialog.toULong()));
        if (area.isEmpty()) return std::nullopt;
        return area;
    }
};

TEST_F(StudioLaptopTest, EveryScreenOfAFittingDayReadsWholeAndNamesEveryControl) {
    VirtualScreen laptop;
    ASSERT_TRUE(laptop.start(QStringLiteral("%1x%2x24").arg(screenWidth).arg(screenHeight))) << "Xvfb could not start";
    useDisplay(laptop.name);
    // Buses of the laptop's screen, which a program finds on it as it starts.
    quarn::test::AccessibilityBus laptopBuses;
    ASSERT_TRUE(laptopBuses.start()) << "no accessibility bus";
    for (const auto& [name, value] : laptopBuses.environment()) setProgramVariable(name, value);
    reader = std::make_unique<quarn::test::ScreenReader>(laptopBuses.address());
    ASSERT_TRUE(reader->connected());
    ASSERT_NO_FATAL_FAILURE(writePagedSession());
    ASSERT_NO_FATAL_FAILURE(start());
    XWindows x;
    ASSERT_TRUE(x.ok());

    // The first-run question names both its fields.
    const std::optional<QString> question = waitForWindow({"--name", "Administrator Password"});
    ASSERT_TRUE(question) << program.readAll().constData();
    ASSERT_TRUE(reader->waitFor(named("push button", "Submit"), stepMs)) << screen();
    const std::optional<QRect> questionArea = dialogArea(x, *question);
    ASSERT_TRUE(questionArea);
    expectNamed(*questionArea, "first-run password");
    EXPECT_NE(x.transientFor(static_cast<xcb_window_t>(question->toULong())), 0u) << "first-run password";
    keep(x, *question, "first-run password");
    ASSERT_NO_FATAL_FAILURE(setAdministratorPassword());

    const std::optional<QString> mainWindow = logInAlone();
    ASSERT_TRUE(mainWindow) << program.readAll().constData() << log().toStdString();
    const QRect mainArea = x.geometry(static_cast<xcb_window_t>(mainWindow->toULong()));
    expectNamed(mainArea, "home screen");

    const QString client = QStringLiteral("ann@example.com/");
    const QString bikeFrame = client + "Alpha_Beta_" + QString::number(QDate::currentDate().year()) + "_56_Road/";
    const QString session = bikeFrame + "Laptop fit/";
    ASSERT_TRUE(createRecord(*mainWindow, "New Client", {"Ann", "+Tab", "Smith", "+Tab", "+Tab", "ann@example.com"},
                             client + "info.client"))
        << screen();
    ASSERT_TRUE(createRecord(*mainWindow, "New Bike Frame",
                             {"+Tab", "+Tab", "Alpha", "+Tab", "Beta", "+Tab", "+Tab", "56"}, bikeFrame + "info.bike"))
        << screen();
    ASSERT_TRUE(createRecord(*mainWindow, "New Session", {"Laptop fit"}, session + "info.session")) << screen();

    // A new session opens the legacy assessment list.
    ASSERT_TRUE(reader->waitFor(named("label", "Goals:"), stepMs)) << screen();
    expectWhole(mainArea, "legacy assessment");
    keep(x, *mainWindow, "assessment-legacy");

    // The Kro page.
    ASSERT_TRUE(clickOn(described("Kro"))) << screen();
    ASSERT_TRUE(reader->waitFor(named("push button", "Show Values"), stepMs)) << screen();
    expectWhole(mainArea, "Kro page");
    keep(x, *mainWindow, "kro");

    // The window that loads an older Kro asks for a frame, then a session.
    checkWindow(x, *mainWindow, "Load", "Please select a Session first", "Kro selection");

    // The pose page with its table and knee view.
    ASSERT_TRUE(clickOn(described("Pose Capture"))) << screen();
    ASSERT_TRUE(reader->waitFor(named("push button", "Start Capture"), stepMs)) << screen();
    expectWhole(mainArea, "pose page");
    keep(x, *mainWindow, "pose");

    // The report page, both report dialogs and the fit-summary picker.
    ASSERT_TRUE(clickOn(named("page tab", "Report"))) << screen();
    ASSERT_TRUE(reader->waitFor(named("push button", "Create Report"), stepMs)) << screen();
    expectWhole(mainArea, "report page");
    keep(x, *mainWindow, "report page");
    checkWindow(x, *mainWindow, "Add Bilateral Report", "Please select one left and/or one right pose activity.",
                "bilateral report dialog");
    checkWindow(x, *mainWindow, "Add Snapshot Report", "Please select one top and/or one bottom snapshot.",
                "snapshot report dialog");
    checkWindow(x, *mainWindow, "Load Summary", "Please select a Session first", "fit-summary picker");

    // The profile.
    ASSERT_TRUE(clickOn(named("page tab", "Profile"))) << screen();
    ASSERT_TRUE(reader->waitFor(named("push button", "Predefined Text"), stepMs)) << screen();
    expectWhole(mainArea, "profile");
    keep(x, *mainWindow, "profile");

    // A session that holds the current format opens its pages, and their help.
    ASSERT_TRUE(clickOn(named("page tab", "Home Screen"))) << screen();
    ASSERT_TRUE(clickOn(named("list item", "Young, Bob"))) << screen();
    ASSERT_TRUE(clickOn(named("check box", "Gamma, Delta"))) << screen();
    ASSERT_TRUE(clickOn(named("check box", "Paged fit"))) << screen();
    ASSERT_TRUE(reader->waitFor(named("combo box", "Injury History"), stepMs)) << screen();
    expectWhole(mainArea, "paged assessment");
    keep(x, *mainWindow, "assessment");
    checkWindow(x, *mainWindow, "Help", "Help: Injury History", "assessment help", false);

    x.requestClose(static_cast<xcb_window_t>(mainWindow->toULong()));
    ASSERT_TRUE(program.waitForFinished(waitMs)) << program.readAll().constData();
    EXPECT_EQ(program.exitCode(), 0);
}

}  // namespace
