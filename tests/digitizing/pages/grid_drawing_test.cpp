/*
 * These tests check the grid drawing: its scale label, how status text is split and shrunk, the
 * repaint step that adapts to paint time, and rendered grabs of status text, screen reader text,
 * live traces and free-measure points. The text helpers are called as static functions. The
 * repaint step runs on a drawing that is also the clock seam, so each paint takes as many
 * milliseconds as the test chooses. Pixel tests grab a 400-pixel square drawing and look for
 * colours in small regions. GridDrawingTest clears the signed-in operator after each test because
 * one test puts a local operator into the global instance.
 */
#include "core/app/global_data.h"
#include "core/app/theme_colors.h"
#include "core/records/user_operator.h"
#include "digitizing/pages/kro_grid_free_measure_drawing.h"
#include "platform/clock.h"
#include "tests/digitizing/pages/drawing_pixels.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QFontMetrics>

#include <cmath>
#include <limits>
#include <vector>

namespace quarn::test {
namespace {

// Samples with NaN coordinates stand for missing probe readings.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int kSide = 400;

// Where a point (metres) of a 2 m view lands on a kSide square drawing centred
// on the origin: 1 pixel is 5 mm and y grows downwards.
QPoint pixelOf(double x, double y) {
    // For example, x = -0.6 gives (-600 + 1000) * 400 / 2000 = 80 and y = -0.5 gives 100; the
    // origin lands on pixel (200, 200). The z coordinate is ignored.
    return {static_cast<int>(std::lround((x * 1000 + 1000) * kSide / 2000)),
            static_cast<int>(std::lround((y * 1000 + 1000) * kSide / 2000))};
}

TEST(GridScaleLabelTest, NamesTheStepInTheLargestFittingUnit) {
    const struct {
        double step;
        const char* label;
    } cases[] = {{0.1, "10 cm"}, {1.0, "1 m"}, {0.005, "5 mm"}, {0.01, "1 cm"}, {2.5, "2.5 m"}, {0.0005, "0.5 mm"}};
    for (const auto& c : cases) EXPECT_EQ(KroGridDrawing::scaleLabel(c.step), QString(c.label)) << c.step;
}

TEST(StatusTextSplitTest, BreaksAtTheFirstSpaceFromTheSplitIndexOn) {
    // 43 characters: the search starts at 43/2 - 43/10 = 17, inside "wheel".
    EXPECT_EQ(KroGridDrawing::splitStatusText("Trace the front wheel slowly around its rim"),
              (QStringList{"Trace the front wheel", " slowly around its rim"}));
    // A space right at the split index is the break (10 characters, index 4).
    EXPECT_EQ(KroGridDrawing::splitStatusText("abcd efghi"), (QStringList{"abcd", " efghi"}));
    // Spaces only before the split index leave one line.
    EXPECT_EQ(KroGridDrawing::splitStatusText("a b Pointtheprobeatthesaddlecontour"),
              (QStringList{"a b Pointtheprobeatthesaddlecontour"}));
}

TEST(StatusTextFontTest, ShrinksUntilTheWidestLineFitsAndKeepsAFittingFont) {
    QFont big(QStringLiteral("Sans"));
    big.setPointSizeF(28);
    const QStringList lines{"Please Kro the saddle contour", " from the nose to the back"};
    // Half the first line's width at 28 points forces a smaller font; later, 4 * width gives room
    // for that line twice over, and the size is kept.
    const int width = QFontMetrics(big).horizontalAdvance(lines[0]) / 2;
    const QFont fitted = KroGridDrawing::fittingFont(big, lines, width);
    EXPECT_LT(fitted.pointSizeF(), big.pointSizeF());
    for (const QString& line : lines)
        EXPECT_LE(QFontMetrics(fitted).horizontalAdvance(line), width) << line.toStdString();
    // Text that fits keeps its size.
    EXPECT_EQ(KroGridDrawing::fittingFont(big, lines, 4 * width).pointSizeF(), big.pointSizeF());
}

// A drawing whose paints take as long as the test says, on a pinned clock.
class TimedDrawing : public KroGridDrawing, public platform::ClockSeam {
public:
    // The drawing is registered as the clock seam for its lifetime, so its timing reads now; the
    // destructor clears the seam so that no later code reads a destroyed object.
    TimedDrawing() { platform::setClockSeam(this); }
    ~TimedDrawing() override { platform::setClockSeam(nullptr); }

    std::int64_t monotonicMs() override { return now; }
    // Sleeping advances the fake clock and does not wait.
    void sleepMs(int ms) override { now += ms; }
    QDateTime currentDateTime() override { return {}; }

    // grab() runs a paint whose draw() adds paintMs to now, so the drawing measures a paint of
    // exactly ms; the method returns the step as it stands after that paint.
    unsigned paintTaking(std::int64_t ms) {
        paintMs = ms;
        grab();
        return drawPointsEveryNSamples;
    }

    std::int64_t now = 1000;
    std::int64_t paintMs = 0;

protected:
    void draw() override { now += paintMs; }
};

TEST(RepaintStepTest, ClimbsOnSlowPaintsFallsOnFastOnesAndAlternatesAtTheTop) {
    TimedDrawing drawing;
    drawing.resize(50, 50);
    const struct {
        std::int64_t ms;
        unsigned step;
    } sequence[] = {{41, 1}, {500, 2}, {60, 3}, {40, 2}, {0, 1}, {5, 0}, {5, 0}};
    for (const auto& paint : sequence) EXPECT_EQ(drawing.paintTaking(paint.ms), paint.step) << paint.ms;

    // From 0, ten slow paints climb to 10. At 10, a slow paint goes down to 9 and the next one
    // back up to 10, and a fast paint from 10 also drops to 9.
    for (unsigned step = 1; step <= 10; ++step) ASSERT_EQ(drawing.paintTaking(100), step);
    EXPECT_EQ(drawing.paintTaking(100), 9u);
    EXPECT_EQ(drawing.paintTaking(100), 10u);
    EXPECT_EQ(drawing.paintTaking(1), 9u);
}

TEST(RepaintStepTest, LogsTheStepBeforeAndAfterEachChange) {
    TimedDrawing drawing;
    drawing.resize(50, 50);
    LogCapture log;
    // A 0 ms paint leaves the step at 0, so nothing is logged; the 45 ms paint raises it from 0 to
    // 1 and logs both values.
    drawing.paintTaking(0);
    EXPECT_FALSE(log.contains("drawPointsEveryNSamples"));
    drawing.paintTaking(45);
    EXPECT_TRUE(log.hasLineWith({"before drawPointsEveryNSamples: ", "0"}));
    EXPECT_TRUE(log.hasLineWith({"after drawPointsEveryNSamples: ", "1"}));
}

class GridDrawingTest : public ::testing::Test {
protected:
    void SetUp() override { drawing.resize(kSide, kSide); }
    // One test points the global operator at a local object, so the pointer is cleared before that
    // object goes away.
    void TearDown() override { GlobalData::instance()->currentOperator = nullptr; }

    KroGridFreeMeasureDrawing drawing;
};

TEST_F(GridDrawingTest, LongStatusTextTakesASecondLineAndShortTextStaysOnOne) {
    // The second band starts at y = 50, ten pixels below the 40-pixel first band.
    const QRect secondBox(0, kSide / 10 + 10, kSide, kSide / 10);
    drawing.setStatusText("Ok");
    EXPECT_EQ(countColour(drawing.grab().toImage(), secondBox, themeColors::accent), 0);

    drawing.setStatusText("Point the probe at the bottle cage bolt and keep it still for a moment");
    const QImage image = drawing.grab().toImage();
    EXPECT_GT(countColour(image, QRect(0, 0, kSide, kSide / 10), themeColors::accent), 0);
    EXPECT_GT(countColour(image, secondBox, themeColors::accent), 0);
}

TEST_F(GridDrawingTest, ScreenReadersReadTheStatusTextAsTheDrawingsDescription) {
    // The empty string checks that clearing the text also clears the description.
    for (const QString& text : {QStringLiteral("Please Kro the saddle contour"), QString()}) {
        drawing.setStatusText(text);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&drawing);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Description), text);
    }
}

TEST_F(GridDrawingTest, StatusTextIsWhiteOnlyForAHighContrastOperator) {
    drawing.setStatusText("Skipped");
    const QRect firstBox(0, 0, kSide, kSide / 10);
    UserOperator op;
    const struct {
        UserOperator* signedIn;
        bool highContrast;
        bool white;
    } cases[] = {{nullptr, true, false}, {&op, false, false}, {&op, true, true}};
    for (const auto& c : cases) {
        op.useHighContrastTheme = c.highContrast;
        GlobalData::instance()->currentOperator = c.signedIn;
        const QImage image = drawing.grab().toImage();
        EXPECT_EQ(countColour(image, firstBox, Qt::white, 2) > 0, c.white);
        EXPECT_EQ(countColour(image, firstBox, themeColors::accent, 2) > 0, !c.white);
    }
}

TEST_F(GridDrawingTest, LiveTraceJoinsNeitherAMissingPointNorTheOrigin) {
    drawing.beginCapture();
    // A capture marks the widget as painting every pixel itself; endCapture removes the mark and
    // drops the samples.
    EXPECT_TRUE(drawing.testAttribute(Qt::WA_OpaquePaintEvent));
    drawing.viewExtent = 2.0;
    const XYZ::vector3 missing{kNaN, kNaN, kNaN};
    for (const XYZ::vector3& p : {XYZ::vector3{-0.8, -0.5, 0},
                                  {-0.4, -0.5, 0},
                                  missing,
                                  {0.0, -0.5, 0},
                                  {0.4, -0.5, 0},
                                  missing,
                                  {-0.4, 0.0, 0},
                                  {0.0, 0.0, 0},
                                  {0.4, 0.0, 0},
                                  missing,
                                  {0.6, 0.6, 0}}) {
        drawing.addSample(p);
    }
    const QImage image = drawing.grab().toImage();
    const QColor& trace = themeColors::accent;
    // The rules checked here: a missing sample breaks the line on both sides, a segment may end at
    // the origin but none starts there, and a lone last sample after a gap shows as blue within a
    // tolerance of 4.
    EXPECT_TRUE(hasColourNear(image, pixelOf(-0.6, -0.5), trace));
    EXPECT_FALSE(hasColourNear(image, pixelOf(-0.2, -0.5), trace)) << "joined across a missing point";
    EXPECT_TRUE(hasColourNear(image, pixelOf(0.2, -0.5), trace));
    EXPECT_TRUE(hasColourNear(image, pixelOf(-0.2, 0.0), trace)) << "no segment into the origin";
    EXPECT_FALSE(hasColourNear(image, pixelOf(0.2, 0.0), trace)) << "joined from the origin";
    EXPECT_TRUE(hasColourNear(image, pixelOf(0.6, 0.6), Qt::blue, 4)) << "no glow on the newest sample";

    drawing.endCapture();
    EXPECT_FALSE(drawing.isLive());
    EXPECT_TRUE(drawing.samples().empty());
    EXPECT_FALSE(drawing.testAttribute(Qt::WA_OpaquePaintEvent));
}

TEST_F(GridDrawingTest, WhileLiveItPaintsEveryPixelItClaimsAsOpaque) {
    // The drawing rendered over two different backgrounds: a pixel that differs
    // shows what lay under the drawing.
    const auto renderedOver = [this](const QColor& under) {
        QImage image(drawing.size(), QImage::Format_ARGB32);
        image.fill(under);
        // Empty render flags draw only the widget's own painting over the filled image, so
        // anything it leaves unpainted keeps the under colour.
        drawing.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        return image;
    };
    for (const bool live : {false, true}) {
        SCOPED_TRACE(live);
        if (live) drawing.beginCapture();
        const QImage overBlack = renderedOver(Qt::black);
        const QImage overWhite = renderedOver(Qt::white);
        int showThrough = 0;
        for (int y = 0; y < overBlack.height(); ++y)
            for (int x = 0; x < overBlack.width(); ++x) showThrough += overBlack.pixel(x, y) != overWhite.pixel(x, y);
        if (live) {
            // The opaque-paint attribute is set while live, so any pixel that is not painted would
            // show stale content on screen.
            EXPECT_EQ(showThrough, 0);
        } else {
            EXPECT_GT(showThrough, 0) << "idle, the rounded corners show what lies under them";
        }
    }
    drawing.endCapture();
}

TEST_F(GridDrawingTest, LongLiveTraceHasNoGaps) {
    drawing.beginCapture();
    drawing.viewExtent = 2.0;
    // Three rows of 31 samples 10 pixels apart, wider than the pen.
    for (int row = 0; row < 3; ++row) {
        for (int i = 0; i <= 30; ++i) {
            // The rows run in alternate directions, so each row joins the next at the same end,
            // and those joins are checked too. At 5 mm per pixel, a 0.05 m step is 10 pixels.
            const double x = -0.75 + 0.05 * (row % 2 == 0 ? i : 30 - i);
            drawing.addSample({x, -0.55 + 0.3 * row, 0});  // never at the origin
        }
    }
    const QImage image = drawing.grab().toImage();
    const std::vector<XYZ::vector3>& samples = drawing.samples();
    // The test stops five samples short of the end, and it checks the midpoint of each pair within
    // a tolerance of 1.
    for (std::size_t i = 1; i + 5 < samples.size(); ++i) {  // the glow covers the last samples
        const XYZ::vector3 middle = (samples[i - 1] + samples[i]) / 2;
        ASSERT_TRUE(hasColourNear(image, pixelOf(middle.x, middle.y), themeColors::accent, 1)) << "gap at " << i;
    }
}

TEST_F(GridDrawingTest, ATracePaintedSampleBySampleLooksLikeOnePaintedAtOnce) {
    // Each paint of a capture strokes only the samples added since the last one;
    // a change of the status text on the way draws the picture afresh.
    std::vector<XYZ::vector3> samples;
    for (int i = 0; i < 300; ++i) {
        const double a = i * 0.05;
        // Gaps fall at i = 50, 147 and 244, and origin samples at 30, 119, 208 and 297, so the
        // incremental paints must carry line breaks across paint boundaries.
        samples.push_back(i % 97 == 50 ? XYZ::vector3{kNaN, kNaN, kNaN}
                          : i % 89 == 30 ? XYZ::vector3{0, 0, 0}
                                         : XYZ::vector3{0.6 * std::cos(a), 0.5 * std::sin(1.3 * a), 0});
    }
    drawing.setStatusText("Trace the rim");
    drawing.beginCapture();
    for (std::size_t i = 0; i < samples.size(); ++i) {
        drawing.addSample(samples[i]);
        if (i == 150) drawing.setStatusText("Keep going");
        // A grab every seventh sample makes each paint stroke a batch of about seven new samples.
        if (i % 7 == 0) drawing.grab();
    }
    const QImage stepByStep = drawing.grab().toImage();

    KroGridFreeMeasureDrawing atOnce;
    atOnce.resize(kSide, kSide);
    atOnce.setStatusText("Keep going");
    atOnce.beginCapture();
    for (const XYZ::vector3& sample : samples) atOnce.addSample(sample);
    const QImage whole = atOnce.grab().toImage();

    ASSERT_EQ(stepByStep.size(), whole.size());
    int differing = 0;
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x)
            differing += !nearColour(stepByStep.pixelColor(x, y), whole.pixelColor(x, y), 24);
    // Where stroked pieces overlap, their antialiased edges may add up a little.
    EXPECT_LE(differing, whole.width() * whole.height() / 1000);
    // This check ensures the trace was really drawn, so two nearly blank images cannot pass the
    // comparison.
    EXPECT_GT(countColour(whole, QRect(0, 0, kSide, kSide), themeColors::accent), 500);
}

TEST_F(GridDrawingTest, LiveTraceIsPlacedAroundTheViewCentre) {
    drawing.beginCapture();
    drawing.viewExtent = 2.0;
    drawing.setViewCenter(5.0, 3.0);
    drawing.addSample({4.4, 3.5, 0});
    drawing.addSample({4.8, 3.5, 0});
    drawing.addSample({5.5, 2.5, 0});
    // Samples are placed relative to the centre (5, 3): (4.4, 3.5) and (4.8, 3.5) land at (-0.6,
    // 0.5) and (-0.2, 0.5), and the midpoint of their segment is (-0.4, 0.5).
    EXPECT_TRUE(hasColourNear(drawing.grab().toImage(), pixelOf(-0.4, 0.5), themeColors::accent));

    drawing.setViewCenter(kNaN, 3.0);  // nothing to place the samples around
    EXPECT_FALSE(hasColourNear(drawing.grab().toImage(), pixelOf(-0.4, 0.5), themeColors::accent));
}

TEST_F(GridDrawingTest, FreeMeasureResultDrawsOnlyTheSetPointsAndTheirSegments) {
    const QColor& disc = themeColors::accent;
    QImage image = drawing.grab().toImage();
    // With no point set, the band from y = 80 to 280 holds no disc colour.
    EXPECT_EQ(countColour(image, QRect(0, kSide / 10 * 2, kSide, kSide / 2), disc), 0);

    drawing.points = {XYZ::vector3{-0.5, -0.2, 0.1}, {0.5, -0.2, 0.1}, {-0.5, 0.3, 0.0}, XYZ::invalidPoint};
    image = drawing.grab().toImage();
    for (const XYZ::vector3& p : {drawing.points[0], drawing.points[1], drawing.points[2]}) {
        EXPECT_TRUE(hasColourNear(image, pixelOf(p.x, p.y), disc, 1)) << p.x << "," << p.y;
    }
    EXPECT_TRUE(hasColourNear(image, pixelOf(0.0, -0.2), Qt::white, 1)) << "segment P0-P1 missing";
    // P2 is set but P3 is invalid, so no white segment starts from P2.
    EXPECT_FALSE(hasColourNear(image, pixelOf(-0.25, 0.3), Qt::white, 1)) << "segment towards a missing P3";
    // Without a capture, the free-measure drawing shows 2 m with a 0.1 grid, which matches the
    // scale that pixelOf assumes.
    EXPECT_DOUBLE_EQ(drawing.viewExtent, 2.0);
    EXPECT_DOUBLE_EQ(drawing.gridStep, 0.1);
}

}  // namespace
}  // namespace quarn::test
