// What a fitter sees on the first day, on the screens studios use: the start-up
// screen fits the screen with every line of it, and the home screen with a
// chosen client and the profile screen open. Each screen is kept as a picture
// (in QUARN_TOUR_FOLDER when it is set, for the README's tour).

#include "tests/e2e/program_fixture.h"

#include <gtest/gtest.h>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>

#include <optional>
#include <vector>

namespace {

using quarn::test::clickAt;
using quarn::test::until;
using quarn::test::VirtualScreen;
using quarn::test::XWindows;

struct ScreenSize {
    int width;
    int height;
};

// The vertical runs of one colour down column `x` of the picture, as
// (first row, last row); gaps of a few rows (text drawn over the colour) are
// bridged.
std::vector<std::pair<int, int>> runsDown(const QImage& image, int x, QRgb colour) {
    std::vector<std::pair<int, int>> runs;
    for (int y = 0; y < image.height(); ++y) {
        if (image.pixel(x, y) != colour) continue;
        if (!runs.empty() && y - runs.back().second <= 4) {
            runs.back().second = y;
        } else {
            runs.push_back({y, y});
        }
    }
    return runs;
}

class FirstLookTest : public quarn::test::ProgramTest, public testing::WithParamInterface<ScreenSize> {
protected:
    QString dataRoot() const { return QString::fromStdString(home().string()) + "/Quarn_Data_V7/"; }

    void writeRecord(const QString& path, const QByteArray& text) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // A client with one bike frame, so choosing the client fills the frame column.
    void writeClient() {
        const QString client = dataRoot() + "ann@example.com/";
        writeRecord(client + "info.client",
                    "<cyclist>\r\n\t<lastname>Smith</lastname>\r\n\t<firstname>Ann</firstname>\r\n"
                    "\t<e-mail>ann@example.com</e-mail>\r\n\t<birthday>1990-04-02</birthday>\r\n</cyclist>\r\n");
        writeRecord(client + "Alpha_Beta_2016_56_Road/info.bike",
                    "<bike>\r\n\t<make>Alpha</make>\r\n\t<model>Beta</model>\r\n\t<year>2016</year>\r\n"
                    "\t<size>56</size>\r\n\t<class>Road</class>\r\n\t<isFitBike>false</isFitBike>\r\n</bike>\r\n");
    }

    // Keeps the picture where the tour wants it; small enough for the README.
    void keep(const QImage& picture, const char* what) {
        ASSERT_FALSE(picture.isNull()) << what;
        const QString folder = qEnvironmentVariableIsSet("QUARN_TOUR_FOLDER")
                                   ? qEnvironmentVariable("QUARN_TOUR_FOLDER")
                                   : QString::fromStdString(scratch().string());
        const ScreenSize size = GetParam();
        const QString name = QStringLiteral("%1/%2x%3-%4.png").arg(folder).arg(size.width).arg(size.height).arg(what);
        EXPECT_TRUE(picture.convertToFormat(QImage::Format_Indexed8).save(name)) << name.toStdString();
    }
};

TEST_P(FirstLookTest, StartUpScreenFitsAndTheHomeAndProfileScreensShow) {
    const ScreenSize size = GetParam();
    const QRect screenArea(0, 0, size.width, size.height);
    writeClient();
    VirtualScreen screen;
    ASSERT_TRUE(screen.start(QStringLiteral("%1x%2x24").arg(size.width).arg(size.height))) << "Xvfb could not start";
    useDisplay(screen.name);
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(setAdministratorPassword());

    // The start-up screen once the login dialog shows in it: the size it is
    // given, on the screen, never pushed larger by what it holds.
    ASSERT_TRUE(until([&] { return file("log0.txt").contains("Global called open"); }, waitMs));
    const std::optional<QString> startUp = waitForWindow({"--class", "QuarnApp"});
    ASSERT_TRUE(startUp);
    XWindows x;
    ASSERT_TRUE(x.ok());
    const QRect startUpArea = x.geometry(static_cast<xcb_window_t>(startUp->toULong()));
    EXPECT_EQ(startUpArea.size(), QSize(static_cast<int>(size.width * 0.65), static_cast<int>(size.height * 0.55)));
    EXPECT_TRUE(screenArea.contains(startUpArea)) << startUpArea.x() << "," << startUpArea.y();
    keep(x.settledGrab(startUpArea, waitMs), "startup");

    const std::optional<QString> mainWindow = logIn();
    ASSERT_TRUE(mainWindow) << file("log0.txt").constData();
    const QRect mainArea = x.geometry(static_cast<xcb_window_t>(mainWindow->toULong()));
    EXPECT_TRUE(screenArea.contains(mainArea));
    // The client buttons share the New button's colour: the first block of it
    // is "New Client", the next the client.
    const QRgb buttonColour = QColor(0x3D, 0x38, 0x34).rgb();
    // The buttons' left edge: the leftmost pixel of that colour, -1 without one.
    const auto leftEdge = [&](const QImage& image) {
        int left = -1;
        for (int y = 0; y < image.height(); ++y) {
            for (int x0 = 0; x0 < image.width() / 3 && (left < 0 || x0 < left); ++x0) {
                if (image.pixel(x0, y) == buttonColour) {
                    left = x0;
                    break;
                }
            }
        }
        return left;
    };
    // A busy machine can show the window settled before the home screen has
    // painted its columns: look again until the buttons are there.
    QImage home;
    int left = -1;
    ASSERT_TRUE(until([&] {
        home = x.settledGrab(mainArea, waitMs);
        left = home.isNull() ? -1 : leftEdge(home);
        return left >= 0;
    }, waitMs)) << "no New Client button";
    const auto runs = runsDown(home, left + 3, buttonColour);
    ASSERT_GE(runs.size(), 2u) << "no client button below New Client";
    clickAt(*mainWindow, left + 3, (runs[1].first + runs[1].second) / 2);
    QImage chosen;
    ASSERT_TRUE(until([&] { return (chosen = x.settledGrab(mainArea, waitMs)) != home; }, waitMs));
    // The chosen client is marked.
    const QRgb marker = QColor(0x00, 0xA0, 0xDF).rgb();
    EXPECT_EQ(chosen.pixel(left + 1, (runs[1].first + runs[1].second) / 2), marker);
    keep(chosen, "home");

    // The tab widget takes Ctrl+Shift+Tab back round to its last tab, the profile.
    quarn::test::xdotool({"key", "--clearmodifiers", "ctrl+shift+Tab"});
    QImage profile;
    ASSERT_TRUE(until([&] { return (profile = x.settledGrab(mainArea, waitMs)) != chosen; }, waitMs));
    keep(profile, "profile");

    x.requestClose(static_cast<xcb_window_t>(mainWindow->toULong()));
    ASSERT_TRUE(program.waitForFinished(waitMs)) << program.readAll().constData();
    EXPECT_EQ(program.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, FirstLookTest,
                         testing::Values(ScreenSize{1920, 1080}, ScreenSize{1366, 768}, ScreenSize{1280, 720}),
                         [](const testing::TestParamInfo<ScreenSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
