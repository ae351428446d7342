// Pod description files: reading a body's layout, and fitting its pose from
// markers measured where the layout says they are.

#include "tracker/pod_description.h"
#include "foundation/deserializer_datmat.h"
#include "foundation/matrix3.h"
#include "tests/foundation/geometry_expectations.h"
#include "tests/support/isolated_environment.h"
#include "tests/support/log_capture.h"
#include "tracker/tracked_body.h"
#include "tracker/tracker3d_base.h"
#include "tracker/tracker_environment.h"

#include <gtest/gtest.h>
#include <QtGlobal>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using quarn::test::expectNear;
using quarn::test::LogCapture;
using XYZ::vector3;

constexpr double tolerance = 1e-9;

// Datmat text from lines written with "|" marks; "\t" separates names and values.
std::string datmat(std::initializer_list<const char*> lines) {
    // Every text opens with the Datmat header block. The leading "|" marks give each line's
    // nesting depth.
    std::string text = "%Datmat{\n| encoding:\tUTF-8\n| syntax:\t1.0\n| }%Datmat\n";
    for (const char* line : lines) text += std::string(line) + "\n";
    return text;
}

// A probe of our own: three markers 21, 22, 23, the tip 100 mm below them.
const std::string kProbePod = datmat({
    "body{",
    "| name:\tTest_Probe",
    "| serial_number:\tSN-0042",
    "| hardware_revision:\t3",
    "| arrangement:\t3",
    "| must_see:\t3",
    "| buttons:\t1",
    "| port:\t2",
    "| tip_radius:\t1.5",
    "| tip_offset:\t-2",
    "| %:\tcomments are skipped",
    "| reference_point{",
    "| | X:\t0",
    "| | Y:\t10",
    "| | Z:\t-100",
    "| | }reference_point",
    "| axes[",
    "| | axis{",
    "| | | X:\t1",
    "| | | Y:\t0",
    "| | | Z:\t0",
    "| | | }axis",
    "| | axis{",
    "| | | X:\t0",
    "| | | Y:\t0",
    "| | | Z:\t1",
    "| | | }axis",
    "| | ]axes",
    "| marker_XYZs[",
    "| | marker{",
    "| | | id:\t21",
    "| | | X:\t30",
    "| | | Y:\t0",
    "| | | Z:\t0",
    "| | | }marker",
    "| | marker{",
    "| | | id:\t22",
    "| | | X:\t0",
    "| | | Y:\t50",
    "| | | Z:\t0",
    "| | | }marker",
    "| | marker{",
    "| | | id:\t23",
    "| | | X:\t-40",
    "| | | Y:\t0",
    "| | | Z:\t10",
    "| | | }marker",
    "| | ]marker_XYZs",
    "| }body",
});

// Feeds the text to a Datmat reader over a string stream and returns the body's read status.
KZ::status readText(KZ::tracked_body& body, const std::string& text) {
    std::istringstream in(text);
    KZ::deserializer_Datmat reader(&in);
    return body.read(reader);
}

TEST(PodRead, ReadsEveryFieldInMetres) {
    KZ::tracked_body body;
    ASSERT_TRUE(readText(body, kProbePod).is_okay());
    EXPECT_EQ(body.name, "Test_Probe");
    EXPECT_EQ(body.serial_number, "SN-0042");
    EXPECT_EQ(body.hardware_revision, 3);
    EXPECT_EQ(body.arrangement, 3);
    EXPECT_EQ(body.must_see, 3);
    EXPECT_EQ(body.buttons, 1);
    EXPECT_EQ(body.port, 2);
    // The file gives lengths in millimetres and the body holds metres: 1.5 becomes 0.0015, and the
    // reference Y of 10 becomes 0.01.
    EXPECT_DOUBLE_EQ(body.tip_radius, 0.0015);
    EXPECT_DOUBLE_EQ(body.tip_offset, -0.002);
    expectNear(body.reference_point, {0, 0.01, -0.1}, tolerance, "reference point");
    expectNear(body.axes[0], XYZ::xAxis, tolerance, "axis 0");
    // The second axis in the file is Z.
    expectNear(body.axes[1], XYZ::zAxis, tolerance, "axis 1");
    EXPECT_EQ(body.marker_ids, (std::vector<int>{21, 22, 23}));
    ASSERT_EQ(body.marker_XYZs.size(), 3u);
    expectNear(body.marker_XYZs[0], {0.03, 0, 0}, tolerance, "marker 21");
    expectNear(body.marker_XYZs[2], {-0.04, 0, 0.01}, tolerance, "marker 23");
}

TEST(PodRead, SmallFilesAndTheirOutcome) {
    const struct Case {
        const char* what;
        std::string text;
        std::uint16_t status;
        std::function<void(const KZ::tracked_body&)> check;
    } cases[] = {
        {"marker without id is padded with id 0",
         datmat({"body{", "| marker_XYZs[", "| | m{", "| | | id:\t5", "| | | X:\t1", "| | | }m", "| | m{",
                 "| | | X:\t2", "| | | }m", "| | ]marker_XYZs", "| }body"}),
         KZ::status_okay,
         [](const KZ::tracked_body& b) {
             // The second marker has no id and gets 0 in its place. Its missing Y stays NaN, while
             // its X of 2 mm becomes 0.002.
             EXPECT_EQ(b.marker_ids, (std::vector<int>{5, 0}));
             ASSERT_EQ(b.marker_XYZs.size(), 2u);
             EXPECT_DOUBLE_EQ(b.marker_XYZs[1].x, 0.002);
             EXPECT_TRUE(std::isnan(b.marker_XYZs[1].y));
         }},
        {"plain list of marker ids",
         datmat({"body{", "| marker_ids[", "| | id:\t7", "| | id:\t9", "| | ]marker_ids", "| }body"}), KZ::status_okay,
         [](const KZ::tracked_body& b) {
             EXPECT_EQ(b.marker_ids, (std::vector<int>{7, 9}));
         }},
        {"only the first reference point counts",
         datmat({"body{", "| reference_point{", "| | Z:\t5", "| | }reference_point", "| reference_point{", "| | Z:\t9",
                 "| | }reference_point", "| }body"}),
         KZ::status_okay, [](const KZ::tracked_body& b) { EXPECT_DOUBLE_EQ(b.reference_point.z, 0.005); }},
        {"without must_see any number of markers will do", datmat({"body{", "| name:\tx", "| }body"}), KZ::status_okay,
         [](const KZ::tracked_body& b) { EXPECT_EQ(b.must_see, 0); }},
        {"a third axis is refused",
         datmat({"body{", "| axes[", "| | a{", "| | | X:\t1", "| | | }a", "| | a{", "| | | Y:\t1", "| | | }a", "| | a{",
                 "| | | Z:\t1", "| | | }a", "| | ]axes", "| }body"}),
         KZ::tracker_status_bad_argument, nullptr},
        {"a malformed line ends the read", datmat({"body{", "| name=3", "| }body"}), KZ::tracker_status_pod_unclosed,
         nullptr},
    };
    // SCOPED_TRACE names the case in any failure. Cases that fail carry no check, because the
    // body's contents after a refused read are not tested.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KZ::tracked_body body;
        EXPECT_EQ(readText(body, c.text), c.status);
        if (c.check) c.check(body);
    }
}

class PodFile : public quarn::test::IsolatedTest {
protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        // The pods folder sits under the isolated data home. The trailing "/" lets writePod and
        // the log check join a file name directly.
        pods = (dataHome() / "Morvane" / "Norvale" / "pods").string() + "/";
        std::filesystem::create_directories(pods);
        // Only the environment's first function is set: it returns the pods folder, and the rest
        // stay empty.
        quarn::setTrackerEnvironment({[this] { return pods; }, {}, {}, {}});
    }
    void TearDown() override {
        // Cleared so that no later test finds this fixture's folder.
        quarn::setTrackerEnvironment({});
        IsolatedTest::TearDown();
    }
    void writePod(const std::string& name, const std::string& text) {
        std::ofstream(pods + name + ".dat", std::ios::binary) << text;
    }
    std::string pods;
};

TEST_F(PodFile, LoadsTheProbeAndFitsItsPoseFromItsMarkers) {
    writePod("Quarn_Kro", kProbePod);
    // Set to 1 first, so that reading 0 afterwards shows the load reset the probe slot.
    KZ::set_probe_body_slot(1);
    LogCapture log;
    KZ::tracked_body body;
    KZ::status result;
    LoadPodDescription(result, body, "Quarn_Kro");
    ASSERT_TRUE(result.is_okay());
    EXPECT_EQ(KZ::probe_body_slot(), 0);
    // The log names the full path of the file that was read.
    EXPECT_TRUE(log.contains(QString::fromStdString(pods + "Quarn_Kro.dat")));

    // The probe turned a quarter about X and moved: its markers as the tracker sees them.
    XYZ::matrix3 turn;
    // A quarter turn about X leaves axis 0 (X) as it is. Axis 1 (Z) comes out as -Y under this
    // multiply, hence u and v below.
    turn.setRotation(XYZ::xAxis, std::acos(-1.0) / 2);
    const vector3 moved{0.2, 0.3, 1.0};
    std::vector<vector3> seen;
    for (const vector3& p : body.marker_XYZs) seen.push_back(XYZ::multiply(p, turn) + moved);

    vector3 tip, u, v;
    // The seen markers are exact images of the layout, so the fit's returned residual must be
    // zero.
    EXPECT_NEAR(body.fit_pose(tip, u, v, body.marker_XYZs, seen, {}), 0.0, 1e-9);
    expectNear(tip, XYZ::multiply(body.reference_point, turn) + moved, tolerance, "tip");
    expectNear(u, XYZ::xAxis, tolerance, "u");
    expectNear(v, XYZ::negYAxis, tolerance, "v");
}

TEST_F(PodFile, MissingFileOrFolderIsAFailure) {
    LogCapture log;
    KZ::tracked_body body;
    KZ::status result = KZ::status_okay;
    // result starts as okay, so failure must be set by the load itself. Here the file has not been
    // written yet.
    LoadPodDescription(result, body, "Quarn_Kro");
    EXPECT_EQ(result, KZ::status_failure);
    EXPECT_TRUE(log.contains("Error: Could not find the description file for the pod."));

    // Now the file exists, but with the environment cleared there is no folder to look in.
    quarn::setTrackerEnvironment({});
    writePod("Quarn_Kro", kProbePod);
    result = KZ::status_okay;
    LoadPodDescription(result, body, "Quarn_Kro");
    EXPECT_EQ(result, KZ::status_failure) << "no pods folder wired";
}

TEST_F(PodFile, AFolderInPlaceOfTheFileIsAFailure) {
    // A directory named like the file passes a name lookup but cannot be read as a file.
    std::filesystem::create_directories(pods + "Quarn_Kro.dat");
    LogCapture log;
    KZ::tracked_body body;
    KZ::status result = KZ::status_okay;
    LoadPodDescription(result, body, "Quarn_Kro");
    EXPECT_EQ(result, KZ::status_failure);
    EXPECT_TRUE(log.contains("Error_FileReadError"));
}

TEST_F(PodFile, AMalformedFileLogsTheReadersFirstError) {
    writePod("Broken", datmat({"body{", "| name=3", "| }body"}));
    LogCapture log;
    KZ::tracked_body body;
    KZ::status result;
    LoadPodDescription(result, body, "Broken");
    // The load returns the reader's own status, and the log carries its first error,
    // Error_BadSyntax.
    EXPECT_EQ(result, KZ::tracker_status_pod_unclosed);
    EXPECT_TRUE(log.contains("Error_BadSyntax"));
}

}  // namespace
