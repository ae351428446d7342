// The compiled-in resources: every name the program loads is there, in the format
// its name says and at the size the screens were laid out for.

#include "resources/resources.h"
#include "resources/generator/gif_writer.h"

#include "tests/support/isolated_environment.h"

#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QSize>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// A resource path and the pixel size the picture must have.
struct Expected {
    QString path;
    QSize size;
};

// Sizes shared by many entries. The portrait 533x800 is the landscape 800x533 turned on its side.
const QSize kIcon(128, 128);
const QSize kMeasurement(200, 140);
const QSize kPortrait(533, 800);
const QSize kLandscape(800, 533);

// Builds the full list in a fixed order: state icons, plain icons, tiles, measurement drawings,
// the foot photo, small GIFs, logos, the brand shield, then the assessment pictures.
std::vector<Expected> expectedPictures() {
    std::vector<Expected> out;
    const QStringList stateFamilies = {
        "3D-Capture", "Back-to-Beginning", "Client-Select",  "Current-Session",     "Diagnostics",
        "Edit",       "Fast-Forward",      "Gondrel",        "Measurements",        "My-Profile",
        "Open-Photo", "Open-Video",        "Pause",          "Physical-Assessment", "Play",
        "Record",     "Report-Activity",   "Rewind",         "Step-Back",           "Step-Forward",
        "Stop",       "Take-Photo",        "Video-Activity", "Kro-Activity"};
    for (const QString& family : stateFamilies) {
        // Three states for each of the 24 families make 72 icons, all 128x128.
        for (const char* state : {"-Bright.png", "-Dark.png", "-Medium.png"}) {
            out.push_back({":/Icons/" + family + state, kIcon});
        }
    }
    for (const char* name : {"Client-Select.png", "Current-Session.png", "Diagnostics.png", "Gondrel.png",
                             "Measurements.png", "My-Profile.png", "Delete-Bright.png", "Delete-Dark.png",
                             "Minus-Dark.png", "Plus-Dark.png", "Settings-Dark.png", "Kro-Arrow.png"}) {
        out.push_back({QString(":/Icons/") + name, kIcon});
    }
    out.push_back({":/Icons/BlackAbstractTile.jpg", QSize(256, 256)});
    out.push_back({":/Icons/CarbonFiberTile.jpg", QSize(64, 64)});
    // 26 measurement drawings, each 200x140.
    for (const char* name : {"EffectiveSeattubeAngle",
                             "FrameStackandReach",
                             "HandlebarReachDrop",
                             "HandlebarStackandReach",
                             "MTNBarRise",
                             "MTNBarSweep",
                             "MTNBarWidth",
                             "MTNGripReachDrop",
                             "MTNGripWidth",
                             "RoadBarReach",
                             "RoadGripAngle",
                             "RoadGripReachBB",
                             "RoadGripReachDrop",
                             "RoadGripWidth",
                             "SaddleAngle",
                             "SaddleHeight",
                             "SaddleSetback",
                             "TTArmpadReachBB",
                             "TTArmpadReachDrop",
                             "TTArmpadStackBB",
                             "TTArmpadWidth",
                             "TTArmpadtoGripReach",
                             "TTGripAngle",
                             "TTGripReachBB",
                             "TTGripReachDrop",
                             "TTGripWidth"}) {
        out.push_back({QString(":/Icons/") + name + ".png", kMeasurement});
    }
    out.push_back({":/Icons/TestFootImage.jpg", kLandscape});
    for (const char* name : {"icon_X", "icon_camera", "icon_probe-accept", "icon_probe-more", "icon_probe-quit",
                             "icon_probe-redo", "icon_probe-skip"}) {
        out.push_back({QString(":/Icons/") + name + ".gif", QSize(64, 64)});
    }
    for (const char* name : {"magnifying-glass-light-blue", "magnifying-glass-light-gray", "magnifying-glass-white"}) {
        out.push_back({QString(":/Icons/") + name + ".png", QSize(20, 20)});
    }
    for (const char* name : {"bike-description-bar", "bike-rider-information", "description-bar", "fit-notes",
                             "fit-pictures", "fitting-report", "rider-information", "setup-report"}) {
        out.push_back({QString(":/Icons/") + name + ".gif", QSize(600, 36)});
    }
    for (const char* name :
         {"bike.report.outline_03", "bike.report.outline_07", "bike.report.outline_11", "bike.report.outline_19",
          "fitting.report.outline_03", "fitting.report.outline_07", "fitting.report.outline_11",
          "fitting.report.outline_15", "fitting.report.outline_18", "fitting.report.outline_19", "notes.report.07",
          "notes.report.outline_11", "pictures.report.07"}) {
        out.push_back({QString(":/Icons/") + name + ".gif", QSize(600, 12)});
    }
    out.push_back({":/Icons/bottom-logo.gif", QSize(240, 100)});
    out.push_back({":/Icons/shop-logo-default.gif", QSize(300, 150)});
    out.push_back({":/QuarnBrand/Shield.png", QSize(480, 200)});

    // The assessment pages crop some pictures to the shape of a neighbour; these
    // sizes are the ones the pages were laid out and their crops worked out for.
    const std::vector<std::pair<const char*, QSize>> assessment = {
        {"AnkleFlexion1", kLandscape},
        {"AnkleFlexion2", kLandscape},
        {"AnkleFlexionAsymm", kLandscape},
        {"Pedomir", kLandscape},
        {"Pedomir2", kLandscape},
        {"CervicalSpine1", kPortrait},
        {"CervicalSpine2", kPortrait},
        {"CervicalSpine3", kPortrait},
        {"CervicalSpine4", kPortrait},
        {"CoreStrength1", kLandscape},
        {"CoreStrength2", kLandscape},
        {"CoreStrength3", kLandscape},
        {"Experience1", QSize(366, 533)},
        {"Experience2", QSize(533, 800)},
        {"FootRotation1", kLandscape},
        {"FootRotation2", kLandscape},
        {"FootRotation3", kLandscape},
        {"FootStructure1", kLandscape},
        {"FrontShoulderAsymROM", kPortrait},
        {"FrontShoulderFullROM", kPortrait},
        {"HipFlexion1", kLandscape},
        {"HipFlexion2", kLandscape},
        {"HipFlexion3", kLandscape},
        {"InjuryHistory1", kPortrait},
        {"IschialTuberosityMeasurement1", kLandscape},
        {"IschialTuberosityMeasurement2", kLandscape},
        {"IschialTuberosityMeasurement3", kPortrait},
        {"KneelingForefoot1", kLandscape},
        {"KneelingForefoot2", kLandscape},
        {"KneelingForefoot3", kLandscape},
        {"Kyphosis", kPortrait},
        {"Lordosis", kPortrait},
        {"LLD1", kLandscape},
        {"LLD2", kLandscape},
        {"LLD3", kLandscape},
        {"LLD4", kLandscape},
        {"LeftVarusForefoot", QSize(512, 800)},
        {"LeftNeutralForefoot", QSize(445, 800)},
        {"LeftValgusForefoot", QSize(514, 800)},
        {"RightVarusForefoot", QSize(512, 800)},
        {"RightNeutralForefoot", QSize(445, 800)},
        {"RightValgusForefoot", QSize(514, 800)},
        {"LevelPelvis1", QSize(800, 516)},
        {"LevelPelvis2", QSize(800, 520)},
        {"LevelPelvis3", kLandscape},
        {"ValgusKnee", QSize(533, 800)},
        {"NeutralKnee", QSize(482, 800)},
        {"VarusKnee", QSize(528, 800)},
        {"ValgusRearFoot", QSize(694, 509)},
        {"NeutralRearFoot", QSize(800, 543)},
        {"VarusRearFoot", QSize(800, 511)},
        {"NeutralSpine", kLandscape},
        {"OneThirdKneeBendHipDrop", kPortrait},
        {"OneThirdKneeBendNeutral", kPortrait},
        {"OneThirdKneeBendValgus", kPortrait},
        {"OneThirdKneeBendVarus", kPortrait},
        {"QAngle1", QSize(795, 800)},
        {"QAngle2", kLandscape},
        {"ScapularPosition1", kLandscape},
        {"SideShoulderAsymROM", kPortrait},
        {"SideShoulderFullROM", kPortrait},
        {"SpinalFlexibility1", kLandscape},
        {"SpinalFlexibility2", kLandscape},
        {"SpinalFlexibility3", kLandscape},
        {"StraightLegRaise1", kLandscape},
        {"StraightLegRaise2", kLandscape},
        {"StraightLegRaise3", kLandscape},
        {"ThomasTest1", kLandscape},
        {"ThomasTest2", kLandscape},
        {"ThomasTest3", kLandscape},
        {"ThomasTest4", kLandscape},
        {"ThomasTestNeutral", kLandscape},
        {"ThomasTestTightHip", kLandscape},
        {"ThomasTestTightQuad", kLandscape},
        {"ThomasTestIT1", kLandscape},
        {"ThomasTestIT2", kLandscape},
        {"ThomasTestIT3", kLandscape},
        {"ThomasTestIT4", kLandscape},
        {"TibialTuberosity1", kLandscape},
        {"TibialTuberosity2", kLandscape},
    };
    // Each assessment picture lives under ":/AssessmentPictures/" as a JPEG.
    for (const auto& [name, size] : assessment) {
        out.push_back({QString(":/AssessmentPictures/") + name + ".jpg", size});
    }
    return out;
}

// Returns names in the form QImageReader::format() reports. Any name not ending in ".jpg" or
// ".gif" is expected to be PNG.
QByteArray formatOfName(const QString& path) {
    if (path.endsWith(".jpg")) return "jpeg";
    if (path.endsWith(".gif")) return "gif";
    return "png";
}

// Share of the pixels that carry ink (more than half opaque).
double inkShare(const QImage& image) {
    // Converting to ARGB32 lets qAlpha read every pixel the same way. A picture without alpha
    // counts as fully opaque.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int inked = 0;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(argb.pixel(x, y)) > 127) ++inked;
        }
    }
    return static_cast<double>(inked) / (argb.width() * argb.height());
}

class ResourcesTest : public quarn::test::IsolatedTest {
protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        // Registers the compiled-in resources before any ":/" path is read.
        quarn::initResources();
    }
};

TEST_F(ResourcesTest, EveryPictureThatTheScreensLoadIsThereInItsFormatAndSize) {
    const std::vector<Expected> pictures = expectedPictures();
    // 146 icons = 72 state icons + 12 plain + 2 tiles + 26 drawings + 1 foot photo + 7 + 3 + 8 +
    // 13 small pictures + 2 logos. Adding the shield and the 80 assessment pictures gives 227. The
    // ASSERT stops the test if the list and the count drift apart.
    ASSERT_EQ(pictures.size(), 146u + 1u + 80u);  // icons, the brand picture, the assessment pictures
    for (const Expected& expected : pictures) {
        SCOPED_TRACE(expected.path.toStdString());
        QImageReader reader(expected.path);
        // Deciding the format from content makes format() report what the bytes really are, so a
        // PNG stored under a ".jpg" name fails the next check.
        reader.setDecideFormatFromContent(true);
        EXPECT_EQ(reader.format(), formatOfName(expected.path));
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
        EXPECT_EQ(image.size(), expected.size);
    }
}

TEST_F(ResourcesTest, StateIconsStayLegibleAtTheSmallestButtonSizeAndDifferByState) {
    for (const char* family : {"Play", "Record", "Client-Select", "Kro-Activity", "Step-Back", "Report-Activity"}) {
        SCOPED_TRACE(family);
        QImage states[3];
        const char* names[] = {"-Dark.png", "-Medium.png", "-Bright.png"};
        for (int i = 0; i < 3; ++i) {
            states[i] = QImage(QString(":/Icons/") + family + names[i]);
            ASSERT_FALSE(states[i].isNull());
            // The 128x128 icons shrink to 12x12, the smallest button size this test checks.
            const QImage small = states[i].scaled(12, 12, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            const double share = inkShare(small);
            // 12 × 12 = 144 pixels. A share above 0.08 (11.52) needs at least 12 inked pixels, and
            // a share below 0.9 (129.6) allows at most 129.
            EXPECT_GT(share, 0.08) << names[i];
            EXPECT_LT(share, 0.9) << names[i];
        }
        // Only neighbouring states are compared: Dark with Medium, and Medium with Bright.
        EXPECT_NE(states[0], states[1]);
        EXPECT_NE(states[1], states[2]);
    }
}

TEST_F(ResourcesTest, ProbeMenuArrowPointsRightBeforeTheMenuTurnsIt) {
    const QImage arrow = QImage(":/Icons/Kro-Arrow.png").convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(arrow.isNull());
    // The head is the arrow's tallest part: ink in the column three fifths along
    // reaches further from the middle line than ink a quarter along.
    const auto reach = [&arrow](int x) {
        int rows = 0;
        for (int y = 0; y < arrow.height(); ++y) {
            if (qAlpha(arrow.pixel(x, y)) > 127) ++rows;
        }
        return rows;
    };
    // For the 128-wide arrow these are columns 76 (128 × 3 / 5, rounded down) and 32. The head
    // column must have more than twice as many inked rows.
    EXPECT_GT(reach(arrow.width() * 3 / 5), 2 * reach(arrow.width() / 4));
}

TEST_F(ResourcesTest, BothFontsLoadUnderTheirResourceNames) {
    for (const char* path : {":/Fonts/Eurosti.ttf", ":/Fonts/Eurostib.ttf"}) {
        SCOPED_TRACE(path);
        // addApplicationFont returns -1 when the data cannot be loaded as a font.
        const int id = QFontDatabase::addApplicationFont(path);
        ASSERT_NE(id, -1);
        EXPECT_FALSE(QFontDatabase::applicationFontFamilies(id).isEmpty());
        // Removing the font again leaves the application font database as it was for later tests.
        QFontDatabase::removeApplicationFont(id);
    }
}

TEST_F(ResourcesTest, StyleSheetIsTheProjectsAndEveryPictureItNamesExists) {
    QFile compiled(":/QSS/style.qss");
    ASSERT_TRUE(compiled.open(QIODevice::ReadOnly));
    const QByteArray text = compiled.readAll();
    // QUARN_STYLE_SHEET_SOURCE names the source file. The compiled copy must match it byte for
    // byte.
    QFile source(QUARN_STYLE_SHEET_SOURCE);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    EXPECT_EQ(text, source.readAll());

    // Captures the resource path inside url(...). For example, "url(:/Icons/x.png)" gives
    // ":/Icons/x.png".
    const QRegularExpression url(R"(url\((:/[^)]+)\))");
    int named = 0;
    for (auto it = url.globalMatch(QString::fromUtf8(text)); it.hasNext();) {
        const QString path = it.next().captured(1);
        EXPECT_FALSE(QImage(path).isNull()) << path.toStdString();
        ++named;
    }
    // Requiring at least one match keeps the loop from passing vacuously when nothing matches.
    EXPECT_GT(named, 0);
}

// The writer's LZW codes widen as its table grows and start over when the table is
// full; a noisy picture with many colours runs through every width and several
// restarts, and must come back pixel for pixel.
TEST_F(ResourcesTest, GifWriterRoundTripsAPictureThatFillsTheCodeTableManyTimes) {
    // The fixed seed gives the same picture on every run, so any failure can be reproduced.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(0, 199);
    QImage image(311, 173, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // c is 17 wherever (x / 7 + y / 5) % 3 == 0, which makes repeating runs, and a random
            // value from 0 to 199 elsewhere. For example, pixel (0, 0) gives 0 % 3 == 0, so c =
            // 17.
            const int c = (x / 7 + y / 5) % 3 == 0 ? 17 : pick(random);  // runs and noise together
            // The blue channel 255 − c differs for every c, so each c gives its own colour, e.g.
            // 17 gives (17, 51, 238). There are at most 200 colours, which fit in a GIF's
            // 256-entry palette, so an exact round trip is possible.
            image.setPixel(x, y, qRgb(c, (c * 3) % 256, 255 - c));
        }
    }
    const QString path = QString::fromStdString((scratch() / "noise.gif").string());
    ASSERT_TRUE(quarn::pictures::writeGif(image, path));
    // The file is read back as GIF and converted to RGB32 so its pixels compare directly with the
    // source's.
    const QImage back = QImage(path, "GIF").convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(back.size(), image.size());
    int differing = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Every one of the 311 × 173 = 53,803 pixels is compared, not just a sample.
            if (back.pixel(x, y) != image.pixel(x, y)) ++differing;
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(ResourcesTest, GifWriterReportsAFileItCannotWrite) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The "missing-folder" directory is never created, so the file cannot be written and writeGif
    // must return false.
    const QString path = QString::fromStdString((scratch() / "missing-folder" / "x.gif").string());
    EXPECT_FALSE(quarn::pictures::writeGif(image, path));
}

}  // namespace
