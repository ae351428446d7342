/*
 * Tests reporter_bilateral, which answers the parameter codes of a two-column report page for a
 * MotionPair through textOfParam. Poses are built from a synthetic ride, written to the scratch
 * folder and handed in. The writer reads them again, draws knee tracing pictures to the given
 * paths, and reports problems through failure(). Codes in the 1xxxxx range answer for the left
 * pose and 2xxxxx for the right. Lower codes and codes without a pose-range answer fall to cover
 * ranges such as the bike frame. Cases cover a missing pose, no pair at all, the choice of watts
 * text, picture redrawing, unreadable pose files, a blocked picture path and escaping.
 */
#include "core/records/html_text.h"
#include "core/records/record_io.h"
#include "reports/motion_pair.h"
#include "reports/reporter_bilateral.h"
#include "tests/motion/synthetic_ride.h"
#include "tests/reports/writers_fixture.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QImage>

#include <memory>
#include <utility>

namespace quarn {
namespace {

// No file of this name is made here; the tests only ask textOfParam for single values.
const KZ::path_parts noTemplate(KZ::string8("unused.html"));

// These are poseDynamics codes; the writer shows them at 100000 plus the code for the left pose
// and 200000 plus the code for the right.
constexpr int shinCode = 22300;  // the analysis's mean shin length
constexpr int kneeFlexionCode = 32341;
constexpr int cadenceCode = 61130;

class BilateralWriterTest : public test::WritersTest {
protected:
    // A capture stored as `name` in the scratch folder, as the dialog hands it on:
    // read, with its file name.
    std::unique_ptr<Motion> storedPose(const char* name, const QString& watts, bool rideIn = true) {
        // With rideIn false the pose has no frames, which is enough for tests about title, notes
        // and watts.
        std::unique_ptr<Motion> pose =
            rideIn ? test::syntheticRide(test::RideConstruction{}) : std::make_unique<Motion>();
        if (rideIn) test::detectSide(*pose);  // as the capture leaves it
        pose->title = QString::fromLatin1(name);
        pose->notes = QStringLiteral("Notes of ") + QString::fromLatin1(name);
        pose->watts = watts;
        pose->set_file_name(KZ::string8(path(std::string(name) + ".pose")));
        EXPECT_TRUE(pose->write_file().is_okay());
        return pose;
    }

    QString leftPicture() const { return appData + QStringLiteral("/kneeTracingImageLeft.png"); }
    QString rightPicture() const { return appData + QStringLiteral("/kneeTracingImageRight.png"); }
};

TEST_F(BilateralWriterTest, OnlyALeftPoseFillsTheLeftColumnAndMarksTheRightOneEmpty) {
    MotionPair pair(storedPose("left", QStringLiteral("250")), nullptr, QStringLiteral("Before & after"));
    // The old pointer is kept so the test can see the writer replace it with the pose read back
    // from its file.
    const Motion* stale = pair.left.get();
    reporter_bilateral writer(records(), &pair, noTemplate, leftPicture(), rightPicture());

    ASSERT_TRUE(pair.left);
    EXPECT_NE(pair.left.get(), stale);  // the pair now holds the copy read again
    EXPECT_EQ(pair.left->title, QStringLiteral("left"));
    EXPECT_TRUE(writer.failure().isEmpty());

    // The pair's title is HTML-escaped, so & becomes &amp;.
    EXPECT_EQ(writer.textOfParam(13), QStringLiteral("Before &amp; after"));
    EXPECT_EQ(writer.textOfParam(163000), QStringLiteral("Notes of left"));
    // With no right pose, the right notes give a single space and the right picture code gives an
    // empty string. An unknown code in the right range gives a message naming that code.
    EXPECT_EQ(writer.textOfParam(263000), QStringLiteral(" "));
    EXPECT_EQ(writer.textOfParam(262000), QString());
    EXPECT_EQ(writer.textOfParam(263001),
              QStringLiteral("reporter_bilateral::textOfParam Unknown Parameter code: 263001"));
    EXPECT_EQ(writer.textOfParam(163001), QStringLiteral("250 watts"));
    // The right shin shows "-" because there is no right pose to measure.
    EXPECT_EQ(writer.textOfParam(200000 + shinCode), QStringLiteral("-"));
    // Measurements read as the pose page's table shows them: its number, then
    // the unit of its column.
    poseDynamics analysis;
    // The expected texts come from a separate poseDynamics run on the same left pose; each gets a
    // space and its unit appended.
    analysis.Analyze(pair.left.get());
    for (const auto& [code, unit] : {std::pair{shinCode, "mm"}, {kneeFlexionCode, "deg"}, {cadenceCode, "rpm"}}) {
        const QString shown = analysis.textOfParam(code, true, false);
        ASSERT_NE(shown, QStringLiteral("-")) << code;
        EXPECT_EQ(writer.textOfParam(100000 + code), shown + QLatin1Char(' ') + QLatin1String(unit)) << code;
    }
    EXPECT_TRUE(writer.textOfParam(100000 + shinCode).startsWith(QStringLiteral("400")))
        << writer.textOfParam(100000 + shinCode).toStdString();
    // Below the left range the cover ranges answer: 100000 to 109999 the bike frame.
    EXPECT_EQ(writer.textOfParam(100), QStringLiteral("Ann"));
    // Code 105000 lies in the bike frame's range, which does not know it, so the frame's own
    // message comes back.
    EXPECT_EQ(writer.textOfParam(105000), QStringLiteral("BikeFrame::textOfParam Unknown Parameter code: 105000"));
}

TEST_F(BilateralWriterTest, WithoutAPairEveryCodeIsMarked) {
    // Without a pair, every code, including cover codes such as 100, gives the same marker.
    reporter_bilateral writer(records(), nullptr, noTemplate, leftPicture(), rightPicture());
    for (int code : {13, 100, 162000, 163001, 210000}) {
        EXPECT_EQ(writer.textOfParam(code), QStringLiteral("**??????**")) << code;
    }
}

// A null side means no pose; an empty string means a pose with empty watts.
struct WattsCase {
    const char* left;   // null: no left pose
    const char* right;  // null: no right pose
    const char* shown;
};

class BilateralWattsTest : public BilateralWriterTest, public ::testing::WithParamInterface<WattsCase> {};

TEST_P(BilateralWattsTest, OneWattsTextForThePage) {
    const WattsCase& c = GetParam();
    const auto pose = [&](const char* name, const char* watts) {
        return watts ? storedPose(name, QString::fromUtf8(watts), false) : nullptr;
    };
    MotionPair pair(pose("l", c.left), pose("r", c.right), QStringLiteral("Watts"));
    reporter_bilateral writer(records(), &pair, noTemplate, leftPicture(), rightPicture());
    EXPECT_EQ(writer.textOfParam(163001), QString::fromUtf8(c.shown));
}

// Empty or missing on both sides gives Unknown, and a single nonempty side is shown. Two numbers
// give the larger: 180 and 210 show 210 watts, 230 and 210 show 230 watts. "200 W" with "200"
// shows 200 watts. Non-numeric text such as "high" is shown without " watts", and "<b>" comes out
// escaped.
INSTANTIATE_TEST_SUITE_P(Poses, BilateralWattsTest,
                         ::testing::Values(WattsCase{nullptr, nullptr, "Unknown"}, WattsCase{"", nullptr, "Unknown"},
                                           WattsCase{nullptr, "", "Unknown"}, WattsCase{nullptr, "190", "190 watts"},
                                           WattsCase{"", "", "Unknown"}, WattsCase{"", "200", "200 watts"},
                                           WattsCase{"180", "210", "210 watts"}, WattsCase{"230", "210", "230 watts"},
                                           WattsCase{"200 W", "200", "200 watts"}, WattsCase{"high", "", "high"},
                                           WattsCase{"<b>", "", "&lt;b&gt;"}));

TEST_F(BilateralWriterTest, EachAskForAKneePictureDrawsItAgain) {
    MotionPair pair(storedPose("left", QString()), nullptr, QStringLiteral("Knees"));
    reporter_bilateral writer(records(), &pair, noTemplate, leftPicture(), rightPicture());

    // Asking for code 162000 draws the left knee picture and returns its path. After the file is
    // overwritten with other bytes, asking again restores the same image, so every ask redraws it.
    EXPECT_EQ(writer.textOfParam(162000), leftPicture());
    const QImage first(leftPicture());
    EXPECT_GT(first.width(), 25);  // the path, not the blank square
    {
        QFile stale(leftPicture());
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly | QIODevice::Truncate));
        stale.write("an earlier report's picture");
    }
    EXPECT_EQ(writer.textOfParam(162000), leftPicture());
    EXPECT_EQ(QImage(leftPicture()), first);
    EXPECT_TRUE(writer.failure().isEmpty());
}

TEST_F(BilateralWriterTest, APoseFileThatNoLongerReadsIsAFailureNamingIt) {
    // The right pose file is truncated to unfinished XML after it is stored. The writer's failure
    // then names that path, and the right measurements show "-".
    MotionPair pair(storedPose("left", QString()), storedPose("right", QString()), QStringLiteral("Broken"));
    const QString rightPath = toQString(pair.right->file_name());
    {
        QFile damaged(rightPath);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write("<motion><frame>");
    }
    reporter_bilateral writer(records(), &pair, noTemplate, leftPicture(), rightPicture());
    EXPECT_TRUE(writer.failure().contains(rightPath)) << writer.failure().toStdString();
    EXPECT_EQ(writer.textOfParam(200000 + shinCode), QStringLiteral("-"));  // nothing measured is shown
}

TEST_F(BilateralWriterTest, AKneePictureThatCannotBeReplacedIsAFailureNamingIt) {
    MotionPair pair(storedPose("left", QString()), nullptr, QStringLiteral("Blocked"));
    // A folder with something in it stands where the picture goes.
    ASSERT_TRUE(QDir().mkpath(leftPicture()));
    QFile inside(leftPicture() + QStringLiteral("/keep"));
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.close();

    // A folder that holds a file cannot be replaced by the picture, so asking for 162000 leaves a
    // failure naming the path.
    reporter_bilateral writer(records(), &pair, noTemplate, leftPicture(), rightPicture());
    writer.textOfParam(162000);
    EXPECT_TRUE(writer.failure().contains(leftPicture())) << writer.failure().toStdString();
}

// Markup typed in title, notes and watts is escaped. The notes' trailing newline becomes <br>, and
// the non-numeric watts text is shown as escaped text.
TEST_F(BilateralWriterTest, TypedMarkupInTitleAndNotesStaysText) {
    auto left = storedPose("left", test::typedMarkup, false);
    left->notes = test::typedMarkup + QStringLiteral("\n");
    ASSERT_TRUE(left->write_file().is_okay());
    MotionPair pair(std::move(left), nullptr, test::typedMarkup);
    reporter_bilateral writer(records(), &pair, noTemplate, leftPicture(), rightPicture());
    EXPECT_EQ(writer.textOfParam(13), test::shownMarkup);
    EXPECT_EQ(writer.textOfParam(163000), test::shownMarkup + QStringLiteral("<br>"));
    EXPECT_EQ(writer.textOfParam(163001), test::shownMarkup);
}

}  // namespace
}  // namespace quarn
