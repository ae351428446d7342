// A fitter measures a bike on the session's Kro page with the program's own
// tracker link: a simulated 7300 on a pseudo-terminal, whose probe traces a bike
// of known construction part by part and answers each probe menu by tilt and
// release. The saved record holds every traced point, and the values screen
// and the log show the construction's saddle height and wheelbase.

#include "core/records/activity_kro_data.h"
#include "core/records/record_io.h"
#include "tests/digitizing/synthetic_bike.h"
#include "tests/e2e/probe_program_fixture.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using quarn::BikePoints;
using quarn::test::Accessible;
using quarn::test::described;
using quarn::test::named;
using quarn::test::SyntheticBike;
using quarn::test::typeInto;
using quarn::test::until;
using XYZ::vector3;

// A Start run's items in the order the page asks for them, with the list each fills.
struct Item {
    const char* prompt;
    BikePoints::List list;
};
const Item startRun[] = {
    {"the bolt on the top cap", BikePoints::steerer},
    {"a centerpoint on the seatpost", BikePoints::seatPoint},
    {"one of the bottle cage bolts", BikePoints::framePoint},
    {"the front wheel", BikePoints::frontWheel},
    {"the rear wheel", BikePoints::rearWheel},
    {"the bottom bracket", BikePoints::bottomBracket},
    {"the handlebar", BikePoints::handlebar},
    {"the saddle contour", BikePoints::saddle},
    {"the top of the headtube", BikePoints::headTubeTop},
    {"a midpoint on the bottom of the headtube", BikePoints::headTubeBottom},
    {"the right grip", BikePoints::gripContour1},
    {"the left grip", BikePoints::gripContour2},
    {"the right armpad", BikePoints::aeroPadContour1},
    {"the left armpad", BikePoints::aeroPadContour2},
};

// The tracker reports each coordinate to a tenth of a millimetre, and the
// record keeps six digits of millimetres.
constexpr double coordinatePrecision = 0.00005 + 0.000005;

class KroProgramTest : public quarn::test::ProbeProgramTest {
protected:
    // The wheel centre the program logged after the wheels were measured.
    std::optional<vector3> loggedWheelCentre(const QString& wheel) const {
        const QRegularExpressionMatch found =
            QRegularExpression("Center of " + wheel + " wheel: \\(([-0-9.e]+), ([-0-9.e]+), ([-0-9.e]+)\\)\\n")
                .match(log());
        if (!found.hasMatch()) return std::nullopt;
        return vector3(found.captured(1).toDouble(), found.captured(2).toDouble(), found.captured(3).toDouble());
    }
};

TEST_F(KroProgramTest, TracedBikeIsSavedPointForPointAndShowsItsConstructionValues) {
    const std::optional<QString> mainWindow = startWithTracker();
    ASSERT_TRUE(mainWindow) << program.readAll().constData() << log().toStdString();

    // A time-trial frame, so that a Start run measures the arm pads too.
    const QString client = QStringLiteral("ann@example.com/");
    const QString bikeFrame = client + "Alpha_Beta_" + QString::number(QDate::currentDate().year()) + "_56_Time Trial/";
    const QString session = bikeFrame + "Kro fit/";
    ASSERT_TRUE(reader->waitFor(named("push button", "New Client"), stepMs)) << "the screen reader sees no program";
    ASSERT_TRUE(createRecord(*mainWindow, "New Client", {"Ann", "+Tab", "Smith", "+Tab", "+Tab", "ann@example.com"},
                             client + "info.client"))
        << log().toStdString();
    ASSERT_TRUE(createRecord(*mainWindow, "New Bike Frame",
                             {"+Down", "+Tab", "+Tab", "Alpha", "+Tab", "Beta", "+Tab", "+Tab", "56"},
                             bikeFrame + "info.bike"))
        << log().toStdString();
    ASSERT_TRUE(createRecord(*mainWindow, "New Session", {"Kro fit"}, session + "info.session")) << log().toStdString();

    // Every part is ticked for a Start run.
    ASSERT_TRUE(clickOn(described("Kro"))) << screen();
    ASSERT_TRUE(clickOn(named("push button", "Start")));
    const SyntheticBike bike;
    const BikePoints traced = bike.tracedPoints();
    for (const Item& item : startRun) {
        SCOPED_TRACE(item.prompt);
        ASSERT_TRUE(waitForStatus(QStringLiteral("Please Kro ") + item.prompt)) << log().toStdString();
        ASSERT_NO_FATAL_FAILURE(trace(traced.list(item.list)));
        ASSERT_NO_FATAL_FAILURE(answerMenu("Accept"));
    }
    ASSERT_TRUE(waitForStatus("Armpads successfully Kroned")) << log().toStdString();

    // Saved as "Fit 1" into the session's folder, every traced point in place.
    ASSERT_TRUE(clickOn(named("push button", "Save")));
    const std::optional<QString> saveDialog = waitForDialog(*mainWindow);
    ASSERT_TRUE(saveDialog) << "no save dialog";
    typeInto(*saveDialog, {"+ctrl+a", "Fit 1", "+Return"});
    const QString saved = dataRoot() + session + "Fit 1.kro";
    ASSERT_TRUE(until([&] { return QFile::exists(saved); }, stepMs)) << log().toStdString();
    quarn::ActivityKroData stored(nullptr);
    stored.set_file_name(quarn::toString8(saved));
    ASSERT_TRUE(stored.read_file().is_okay());
    for (const Item& item : startRun) {
        SCOPED_TRACE(item.prompt);
        const BikePoints::PointList& want = traced.list(item.list);
        const BikePoints::PointList& got = stored.bikePoints.list(item.list);
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            const vector3 off = got[i] - want[i];
            EXPECT_LE(std::max({std::fabs(off.x), std::fabs(off.y), std::fabs(off.z)}), coordinatePrecision)
                << "point " << i;
        }
    }

    // The wheel centres the program found are the construction's wheelbase apart.
    const std::optional<vector3> front = loggedWheelCentre("front");
    const std::optional<vector3> rear = loggedWheelCentre("rear");
    ASSERT_TRUE(front && rear) << log().toStdString();
    EXPECT_NEAR(XYZ::distance(*front, *rear), XYZ::distance(bike.frontWheel(), bike.rearWheel), 0.0005);

    // Show Values: the saddle height, in whole millimetres.
    ASSERT_TRUE(clickOn(named("push button", "Show Values")));
    ASSERT_TRUE(reader->waitFor(named("label", "Please load an Old Kro"), stepMs));
    const double saddleHeightMm = XYZ::distance(bike.saddleCenter, bike.bottomBracket) * 1000.0;
    const QString shown = reader->nameAfter("Saddle Height");
    bool isNumber = false;
    const double shownMm = shown.toDouble(&isNumber);
    ASSERT_TRUE(isNumber) << shown.toStdString();
    EXPECT_NEAR(shownMm, saddleHeightMm, 0.5);
}

}  // namespace
