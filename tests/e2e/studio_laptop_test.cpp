// The program on a studio laptop (1366 x 768), read through a screen reader:
// on the Kro page, its selection window and the pose page, every label on show lies whole inside its window, no two
// labels overlap, and a client asking every object for all its properties at
// once leaves the program running. The Kro and pose pages are kept as pictures
// (in QUARN_TOUR_FOLDER when it is set, for the README's tour).

#include "tests/e2e/reader_program_fixture.h"

#include <gtest/gtest.h>
#include <QDate>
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
    // another; `what` names the screen in failures.
    void expectReadable(const QRect& window, const char* what) {
        SCOPED_TRACE(what);
        const QRect laptop(0, 0, screenWidth, screenHeight);
        const std::vector<Accessible> labels = labelsIn(window);
        EXPECT_FALSE(labels.empty()) << screen();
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

    // The main window's picture once it has settled, kept for the tour.
    void keep(XWindows& x, const QString& mainWindow, const char* what) {
        const QRect area = x.geometry(static_cast<xcb_window_t>(mainWindow.toULong()));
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

TEST_F(StudioLaptopTest, EveryLabelReadsWholeAndEveryObjectAnswersAllItsProperties) {
    VirtualScreen laptop;
    ASSERT_TRUE(laptop.start(QStringLiteral("%1x%2x24").arg(screenWidth).arg(screenHeight))) << "Xvfb could not start";
    useDisplay(laptop.name);
    // Buses of the laptop's screen, which a program finds on it as it starts.
    quarn::test::AccessibilityBus laptopBuses;
    ASSERT_TRUE(laptopBuses.start()) << "no accessibility bus";
    for (const auto& [name, value] : laptopBuses.environment()) setProgramVariable(name, value);
    reader = std::make_unique<quarn::test::ScreenReader>(laptopBuses.address());
    ASSERT_TRUE(reader->connected());
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(setAdministratorPassword());
    const std::optional<QString> mainWindow = logInAlone();
    ASSERT_TRUE(mainWindow) << program.readAll().constData() << log().toStdString();
    XWindows x;
    ASSERT_TRUE(x.ok());
    const QRect mainArea = x.geometry(static_cast<xcb_window_t>(mainWindow->toULong()));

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

    // The Kro page.
    ASSERT_TRUE(clickOn(described("Kro"))) << screen();
    ASSERT_TRUE(reader->waitFor(named("push button", "Show Values"), stepMs)) << screen();
    expectReadable(mainArea, "Kro page");
    expectAllPropertiesAnswered("Kro page");
    keep(x, *mainWindow, "kro");

    // The window that loads an older Kro asks for a frame, then a session.
    ASSERT_TRUE(clickOn(named("push button", "Load"))) << screen();
    const std::optional<QString> selection = waitForDialog(*mainWindow);
    ASSERT_TRUE(selection) << screen();
    ASSERT_TRUE(reader->waitFor(named("label", "Please select a Session first"), stepMs)) << screen();
    const std::optional<QRect> selectionArea = dialogArea(x, *selection);
    ASSERT_TRUE(selectionArea);
    expectReadable(*selectionArea, "Kro selection");
    expectAllPropertiesAnswered("Kro selection");
    typeInto(*selection, {"+Escape"});
    ASSERT_TRUE(until([&] { return !visibleWindows().contains(*selection); }, stepMs));

    // The pose page with its table and knee view.
    ASSERT_TRUE(clickOn(described("Pose Capture"))) << screen();
    ASSERT_TRUE(reader->waitFor(named("push button", "Start Capture"), stepMs)) << screen();
    expectReadable(mainArea, "pose page");
    expectAllPropertiesAnswered("pose page");
    keep(x, *mainWindow, "pose");

    x.requestClose(static_cast<xcb_window_t>(mainWindow->toULong()));
    ASSERT_TRUE(program.waitForFinished(waitMs)) << program.readAll().constData();
    EXPECT_EQ(program.exitCode(), 0);
}

}  // namespace
