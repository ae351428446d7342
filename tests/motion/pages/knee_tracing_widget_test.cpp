#include "motion/pages/knee_tracing_widget.h"

#include "core/app/display_profile.h"
#include "core/app/global_data.h"
#include "core/app/theme_colors.h"
#include "core/records/user_operator.h"
#include "foundation/constants.h"
#include "resources/resources.h"
#include "tests/motion/synthetic_ride.h"
#include "tests/support/focus_drawing.h"
#include "tests/support/isolated_environment.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QLinearGradient>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace quarn {
namespace {

class KneeTracingWidgetTest : public test::IsolatedTest {
protected:
    void TearDown() override {
        GlobalData::instance()->currentOperator = nullptr;
        IsolatedTest::TearDown();
    }

    void showRanges(bool on) {
        fitter.displayQuarnRanges = on;
        GlobalData::instance()->currentOperator = &fitter;
    }

    // n knee points centred on (1, 0, 0) m: z steps 2 mm from -(n-1) mm, y
    // alternates between +10 and -10 mm.
    static std::vector<XYZ::vector3> zigzag(int n) {
        std::vector<XYZ::vector3> points;
        for (int i = 0; i < n; ++i) points.push_back({1.0, i % 2 == 0 ? 0.01 : -0.01, (2 * i - (n - 1)) * 0.001});
        return points;
    }
    static bool near(const QPointF& a, const QPointF& b) {
        return std::abs(a.x() - b.x()) < 1e-6 && std::abs(a.y() - b.y()) < 1e-6;
    }
    // Where zigzag point i is drawn: scene x = -z, scene y = y, in mm from the centre.
    static QPointF drawnAt(int i, int n) { return {-(2.0 * i - (n - 1)), i % 2 == 0 ? 10.0 : -10.0}; }

    template <class Item>
    static std::vector<Item*> itemsOf(const KneeTracingWidget& w, std::function<bool(Item*)> keep = nullptr) {
        std::vector<Item*> found;
        for (QGraphicsItem* item : w.scene()->items(Qt::AscendingOrder)) {
            auto* typed = qgraphicsitem_cast<Item*>(item);
            if (typed != nullptr && (!keep || keep(typed))) found.push_back(typed);
        }
        return found;
    }
    static std::vector<QGraphicsLineItem*> linesOfWidth(const KneeTracingWidget& w, double width) {
        return itemsOf<QGraphicsLineItem>(w, [width](QGraphicsLineItem* l) { return l->pen().widthF() == width; });
    }
    // The older, grey part of the path in scene coordinates: the points its
    // segments join, oldest first.
    static std::vector<QPointF> greyPath(const KneeTracingWidget& w) {
        std::vector<QPointF> points;
        for (QGraphicsLineItem* l : linesOfWidth(w, 5)) {
            if (l->pen().brush().gradient() != nullptr) continue;  // the fading stretch
            if (points.empty()) points.push_back(l->mapToScene(l->line().p1()));
            EXPECT_TRUE(near(points.back(), l->mapToScene(l->line().p1()))) << "the segments join up";
            points.push_back(l->mapToScene(l->line().p2()));
        }
        return points;
    }
    static std::vector<QGraphicsLineItem*> fadingSegments(const KneeTracingWidget& w) {
        std::vector<QGraphicsLineItem*> fading;
        for (QGraphicsLineItem* l : linesOfWidth(w, 5))
            if (l->pen().brush().gradient() != nullptr) fading.push_back(l);
        return fading;
    }
    static std::vector<QGraphicsEllipseItem*> sectors(const KneeTracingWidget& w) {
        return itemsOf<QGraphicsEllipseItem>(
            w, [](QGraphicsEllipseItem* e) { return e->brush().color() == themeColors::accent; });
    }

    UserOperator fitter;
};

TEST_F(KneeTracingWidgetTest, BelowTwentyPointsTheSceneStaysAsItWas) {
    KneeTracingWidget w;
    w.resize(300, 300);
    w.setKneePath('L', zigzag(20));
    w.updateKneePath();
    const QList<QGraphicsItem*> before = w.scene()->items();
    ASSERT_EQ(itemsOf<QGraphicsPathItem>(w).size(), 2u);  // panel and path

    w.setKneePath('L', zigzag(19));
    w.updateKneePath();
    EXPECT_EQ(w.scene()->items(), before);
}

TEST_F(KneeTracingWidgetTest, TwentyPointsDrawTheGreyPathThenFadeIntoTheAccentColour) {
    const int n = 20;
    KneeTracingWidget w;
    w.resize(300, 300);
    w.setKneePath('L', zigzag(n));
    w.updateKneePath();

    // The grey part: point 1 to point 14; point 0 is not joined.
    const std::vector<QPointF> grey = greyPath(w);
    ASSERT_EQ(grey.size(), 14u);
    for (std::size_t e = 0; e < grey.size(); ++e) {
        EXPECT_TRUE(near(grey[e], drawnAt(static_cast<int>(e) + 1, n))) << e;
    }
    for (QGraphicsLineItem* l : linesOfWidth(w, 5)) {
        if (l->pen().brush().gradient() == nullptr) {
            EXPECT_EQ(l->pen().color(), themeColors::grey);
        }
    }

    // The newest five segments, point 14 to point 19, fade channel by channel.
    const auto fading = fadingSegments(w);
    ASSERT_EQ(fading.size(), 5u);
    // Indexed by segments back from the newest point.
    const QColor byK[] = {themeColors::accent,  QColor(23, 151, 200), QColor(47, 142, 178),
                          QColor(71, 133, 156), QColor(95, 124, 134), themeColors::grey};
    for (int s = 0; s < 5; ++s) {
        const QGraphicsLineItem* segment = fading[static_cast<std::size_t>(s)];
        EXPECT_TRUE(near(segment->mapToScene(segment->line().p1()), drawnAt(14 + s, n))) << s;
        EXPECT_TRUE(near(segment->mapToScene(segment->line().p2()), drawnAt(15 + s, n))) << s;
        const auto* gradient = fading[static_cast<std::size_t>(s)]->pen().brush().gradient();
        ASSERT_NE(gradient, nullptr);
        ASSERT_EQ(gradient->stops().size(), 2);
        EXPECT_EQ(gradient->stops()[0].second, byK[5 - s]) << s;
        EXPECT_EQ(gradient->stops()[1].second, byK[4 - s]) << s;
    }

    // The white dot sits on the newest point.
    const auto white = itemsOf<QGraphicsEllipseItem>(
        w, [](QGraphicsEllipseItem* e) { return e->brush().color() == QColor(Qt::white); });
    ASSERT_EQ(white.size(), 1u);
    EXPECT_TRUE(near(white[0]->mapToScene(white[0]->rect().center()), drawnAt(19, n)));
    EXPECT_EQ(white[0]->rect().width(), 10);
}

TEST_F(KneeTracingWidgetTest, TheRangeDisplayShiftsThePathAQuarterOfTheScene) {
    showRanges(true);
    KneeTracingWidget w;
    w.setKneePath('L', zigzag(20));
    w.updateKneePath();
    const std::vector<QPointF> grey = greyPath(w);
    ASSERT_FALSE(grey.empty());
    EXPECT_TRUE(near(grey[0], drawnAt(1, 20) + QPointF(150, 0)));
}

TEST_F(KneeTracingWidgetTest, TheTiltNeedleIsClampedAndColouredByTheRange) {
    struct Case {
        double value;
        double stored;
        double angle;
        QColor colour;
    };
    const Case cases[] = {
        {20.0, 11.25, 45.0, Qt::red}, {-20.0, -11.25, 135.0, Qt::red}, {-3.0, -3.0, 102.0, Qt::black},
        {2.0, 2.0, 82.0, Qt::black},  {-6.0, -6.0, 114.0, Qt::red},
    };
    showRanges(true);
    for (const Case& c : cases) {
        KneeTracingWidget w;
        w.setKneeTilt(c.value, -5.0, 5.0);
        w.redraw();
        EXPECT_DOUBLE_EQ(w.tiltValue(), c.stored);
        const auto needles = linesOfWidth(w, 4);
        ASSERT_EQ(needles.size(), 1u) << c.value;
        const QLineF needle = needles[0]->line();
        EXPECT_EQ(needle.p1(), QPointF(-150, 200));
        EXPECT_NEAR(needle.length(), 400.0, 1e-9);
        EXPECT_NEAR(needle.angle(), c.angle, 1e-9) << c.value;
        EXPECT_EQ(needles[0]->pen().color(), c.colour) << c.value;
    }
}

TEST_F(KneeTracingWidgetTest, TheGaugeShowsWhatItsValuesAllow) {
    struct Case {
        bool ranges;
        double value;
        double high;
        std::size_t sectors;
        std::size_t needles;
    };
    const Case cases[] = {
        {true, 2.0, 5.0, 1, 1},
        {true, KZ::unsetValue, 5.0, 1, 0},
        {true, 2.0, KZ::unsetValue, 0, 0},
        {false, 2.0, 5.0, 0, 0},
    };
    for (const Case& c : cases) {
        showRanges(c.ranges);
        KneeTracingWidget w;
        w.setKneeTilt(c.value, -5.0, c.high);
        w.redraw();
        const auto found = sectors(w);
        ASSERT_EQ(found.size(), c.sectors);
        EXPECT_EQ(linesOfWidth(w, 6).size(), c.sectors);  // the vertical reference
        EXPECT_EQ(linesOfWidth(w, 4).size(), c.needles);
        if (!found.empty()) {
            // 4 x 5 degrees either side of the upward vertical around (-150, 200).
            EXPECT_EQ(found[0]->rect(), QRectF(-550, -200, 800, 800));
            EXPECT_EQ(found[0]->spanAngle(), -640);
            EXPECT_EQ(found[0]->startAngle(), 1760);
        }
    }
}

TEST_F(KneeTracingWidgetTest, TheRightSideMirrorsTheViewButNotTheLabel) {
    struct Case {
        char side;
        QString text;
        double viewScaleSign;
        double labelScale;
        QPointF pos;
    };
    const Case cases[] = {
        {'L', "<- Bike Frame", 1.0, 1.0, {-90, -300}},
        {'R', "Bike Frame ->", -1.0, -1.0, {70, -300}},
        {'?', "Bike Frame ->", -1.0, -1.0, {70, -300}},
    };
    // One widget through every side: a capture redraws it at its frame rate, and
    // the label of a side is laid out once, then kept through each redraw.
    KneeTracingWidget w;
    w.resize(300, 200);
    for (const Case& c : cases) {
        w.setKneePath(c.side, zigzag(25));
        w.updateKneePath();
        const auto first = itemsOf<QGraphicsTextItem>(w);
        ASSERT_EQ(first.size(), 1u);
        first[0]->setData(0, c.side);  // a new item would not carry it
        w.setKneePath(c.side, zigzag(26));
        w.updateKneePath();
        w.redraw();
        const auto labels = itemsOf<QGraphicsTextItem>(w);
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0]->data(0).toInt(), c.side);
        EXPECT_EQ(labels[0]->toPlainText(), c.text);
        EXPECT_EQ(labels[0]->transform().m11(), c.labelScale);
        // At its place, or moved further in where the text would reach past the
        // scene's edge.
        EXPECT_EQ(labels[0]->pos().y(), c.pos.y());
        EXPECT_GE(-c.labelScale * labels[0]->pos().x(), -c.labelScale * c.pos.x());
        const auto* view = w.findChild<QGraphicsView*>();
        ASSERT_NE(view, nullptr);
        EXPECT_DOUBLE_EQ(view->transform().m11(), c.viewScaleSign * 200.0 / 600.0) << c.side;
        EXPECT_DOUBLE_EQ(view->transform().m22(), 200.0 / 600.0);
    }
}

TEST_F(KneeTracingWidgetTest, TheLabelStaysWholeInsideTheViewAtAnyFontSize) {
    QFont& font = DisplayProfile::instance()->boldFontHuge;
    const QFont saved = font;
    for (const double points : {12.0, 40.0, 120.0}) {
        font.setPointSizeF(points);
        for (const char side : {'L', 'R'}) {
            SCOPED_TRACE(std::string(1, side) + " at " + std::to_string(points));
            KneeTracingWidget w;
            w.resize(220, 220);
            w.setKneePath(side, zigzag(25));
            w.updateKneePath();
            const auto labels = itemsOf<QGraphicsTextItem>(w);
            ASSERT_EQ(labels.size(), 1u);
            const QRectF scene(-300, -300, 600, 600);
            EXPECT_TRUE(scene.contains(labels[0]->sceneBoundingRect()))
                << labels[0]->sceneBoundingRect().left() << " " << labels[0]->sceneBoundingRect().right();
        }
    }
    font = saved;
}

TEST_F(KneeTracingWidgetTest, PathGaugeAndLabelAgreeOnAKneeTiltingOutwardFromEitherSide) {
    // A knee that moves 2 degrees outward as it rises (outward: away from the
    // bike, towards the tracker), with the value the analysis gives it.
    showRanges(true);
    const double outward = std::tan(2.0 * KZ::pi / 180.0);
    for (const bool fromRight : {false, true}) {
        SCOPED_TRACE(fromRight ? "right" : "left");
        test::RideConstruction seen;
        seen.seenFromRight = fromRight;
        std::vector<XYZ::vector3> path;
        for (int i = 0; i < 40; ++i) {
            const double rise = 0.005 * i;
            path.push_back(test::toTracker(seen, XYZ::vector3(0.05, 0.08 + outward * rise, 0.45 + rise)));
        }
        KneeTracingWidget w;
        w.resize(400, 400);
        w.setKneeTilt(2.0, -5.0, 5.0);
        w.setKneePath(fromRight ? 'R' : 'L', path);
        w.updateKneePath();
        const auto* view = w.findChild<QGraphicsView*>();
        ASSERT_NE(view, nullptr);
        const auto onScreen = [&](const QPointF& scenePoint) { return view->mapFromScene(scenePoint); };

        // Where the drawn path goes as the knee rises, on the screen.
        const std::vector<QPointF> grey = greyPath(w);
        ASSERT_GE(grey.size(), 2u);
        const QPoint low = onScreen(grey.front());
        const QPoint high = onScreen(grey.back());
        ASSERT_LT(high.y(), low.y()) << "a rising knee is drawn rising";
        const int pathOutward = high.x() > low.x() ? 1 : -1;

        // The needle leans the way the path does.
        const auto needles = linesOfWidth(w, 4);
        ASSERT_EQ(needles.size(), 1u);
        const int needleOutward =
            onScreen(needles[0]->line().p2()).x() > onScreen(needles[0]->line().p1()).x() ? 1 : -1;
        EXPECT_EQ(needleOutward, pathOutward);

        // And the label points to the bike, away from outward.
        const auto labels = itemsOf<QGraphicsTextItem>(w);
        ASSERT_EQ(labels.size(), 1u);
        const int towardsBike = labels[0]->toPlainText().startsWith(QStringLiteral("<-")) ? -1 : 1;
        EXPECT_EQ(towardsBike, -pathOutward) << labels[0]->toPlainText().toStdString();
    }
}

TEST_F(KneeTracingWidgetTest, EachRedrawOnScreenShowsWhatANewViewWouldShow) {
    // A capture redraws the shown view at its frame rate, and only what changed
    // is painted again: nothing of the picture before may stay behind, and the
    // gauge, the label and the panel keep their places above and below the path.
    struct Picture {
        bool ranges;
        double tilt;
        char side;
        std::vector<XYZ::vector3> path;
    };
    // A loop of 30 points, 40 mm across, around (1, 0, 0) m.
    std::vector<XYZ::vector3> loop;
    for (int i = 0; i < 30; ++i) {
        const double a = KZ::twoPi * i / 30;
        loop.push_back({1.0, 0.02 * std::sin(a), 0.02 * std::cos(a)});
    }
    // A capture's path goes on: its oldest points leave, newer ones come, and
    // the box it is centred on changes with them.
    const auto windowOfRide = [](int first, int count) {
        std::vector<XYZ::vector3> points;
        for (int i = first; i < first + count; ++i) {
            const double a = KZ::twoPi * i / 30;
            points.push_back({1.0, 0.02 * std::sin(a) + 0.0005 * i, 0.03 * std::cos(a)});
        }
        return points;
    };
    const Picture pictures[] = {
        {true, 2.0, 'L', zigzag(60)},          {true, -3.0, 'L', loop},
        {true, -3.0, 'L', zigzag(25)},         {false, -3.0, 'L', loop},
        {false, -3.0, 'R', zigzag(40)},        {true, 4.0, 'R', loop},
        {false, 1.0, 'L', windowOfRide(0, 40)}, {false, 1.0, 'L', windowOfRide(1, 40)},
        {false, 1.0, 'L', windowOfRide(4, 43)}, {false, 1.0, 'L', windowOfRide(9, 38)},
    };
    const auto draw = [this](KneeTracingWidget& w, const Picture& p) {
        showRanges(p.ranges);
        w.setKneeTilt(p.tilt, -2.5, 2.5);
        w.setKneePath(p.side, p.path);
        w.updateKneePath();
    };
    KneeTracingWidget shown;
    shown.resize(300, 260);
    shown.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
    for (std::size_t i = 0; i < std::size(pictures); ++i) {
        draw(shown, pictures[i]);
        QCoreApplication::processEvents();
        const QImage onScreen = shown.screen()->grabWindow(shown.winId()).toImage();

        KneeTracingWidget fresh;
        fresh.resize(shown.size());
        draw(fresh, pictures[i]);
        const QImage expected = fresh.grab().toImage();
        ASSERT_EQ(onScreen.size(), expected.size());
        EXPECT_TRUE(onScreen.convertToFormat(QImage::Format_RGB32) == expected.convertToFormat(QImage::Format_RGB32))
            << "picture " << i;
    }
}

TEST_F(KneeTracingWidgetTest, APathThatGoesOnKeepsTheItemsOfItsOlderSegments) {
    std::vector<XYZ::vector3> points = zigzag(40);
    KneeTracingWidget w;
    w.resize(300, 300);
    w.setKneePath('L', points);
    w.updateKneePath();
    const std::vector<QGraphicsLineItem*> before = linesOfWidth(w, 5);
    ASSERT_EQ(before.size(), 38u);

    // Two points leave, three come.
    points.erase(points.begin(), points.begin() + 2);
    for (int i = 0; i < 3; ++i) points.push_back({1.0, 0.0, 0.05 + 0.002 * i});
    w.setKneePath('L', points);
    w.updateKneePath();
    const std::vector<QGraphicsLineItem*> after = linesOfWidth(w, 5);
    ASSERT_EQ(after.size(), 39u);
    // The segments of the points that stayed are the same items, in order.
    for (std::size_t j = 0; j + 2 < before.size(); ++j) EXPECT_EQ(after[j], before[j + 2]) << j;
    ASSERT_EQ(fadingSegments(w).size(), 5u);
    EXPECT_EQ(fadingSegments(w).back(), after.back());
}

TEST_F(KneeTracingWidgetTest, RenderedImageIsSizedByTheLargerHalfExtent) {
    // (y, z) in mm around a centre of (0, 0): z spans 80.5 mm and y 60 mm.
    const std::vector<XYZ::vector3> points = {
        {0.0, 0.0, 0.0}, {0.0, -0.030, -0.04025}, {0.0, 0.0, 0.04025}, {0.0, 0.030, -0.04025}};
    KneeTracingWidget w;
    w.setKneePath('L', points);
    const QImage image = w.renderImage();
    ASSERT_EQ(image.size(), QSize(105, 105));  // 40.25 truncated to 40, doubled, plus 25
    EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);

    // Pixels are scene units less the corner at -52; the image shows z upwards.
    const auto pixel = [&](double y, double zUp) { return image.pixelColor(int(y + 52), int(-zUp + 52)); };
    const QColor rising = pixel(-15, 0);  // point 1 to point 2: z grows
    const QColor falling = pixel(15, 0);  // point 2 to point 3: z falls
    EXPECT_GT(rising.red(), 200);
    EXPECT_LT(rising.green(), 100);
    EXPECT_GT(falling.green(), 200);
    EXPECT_LT(falling.red(), 100);
    EXPECT_EQ(pixel(-15, -20), QColor(Qt::white));  // point 0 is not joined
}

TEST_F(KneeTracingWidgetTest, RenderedImageOfNothingDrawableIsABlankSquare) {
    const std::vector<std::vector<XYZ::vector3>> paths = {
        {},
        {{0.0, 0.0, 0.0}, {0.0, KZ::unsetValue, 0.01}, {0.0, 0.02, 0.02}},
        {{0.0, 0.0, std::numeric_limits<double>::infinity()}, {0.0, 0.01, 0.0}},
    };
    for (const auto& path : paths) {
        KneeTracingWidget w;
        w.setKneePath('R', path);
        const QImage image = w.renderImage();
        ASSERT_EQ(image.size(), QSize(25, 25)) << path.size();
        for (int y = 0; y < 25; ++y) {
            for (int x = 0; x < 25; ++x) ASSERT_EQ(image.pixelColor(x, y), QColor(Qt::white));
        }
    }
}

TEST_F(KneeTracingWidgetTest, TheKeySequenceInTheViewOpensOneWindowEachTime) {
    KneeTracingWidget w;
    std::vector<std::unique_ptr<QWidget>> opened;
    w.setHiddenPoseWindowMaker([&opened] {
        opened.push_back(std::make_unique<QWidget>());
        return opened.back().get();
    });
    auto* view = w.findChild<QGraphicsView*>();
    ASSERT_NE(view, nullptr);
    for (int round = 1; round <= 2; ++round) {
        for (int key : HiddenPoseKeySequence::keys()) QTest::keyClick(view, static_cast<Qt::Key>(key));
        ASSERT_EQ(opened.size(), static_cast<std::size_t>(round));
        EXPECT_TRUE(opened.back()->isVisible());
    }
}

// Collects the key presses, each a key with its modifiers, that reach the
// widget it watches; a modifier's own press is no key.
class KeyPresses : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool modifierAlone = key->key() == Qt::Key_Control || key->key() == Qt::Key_Shift ||
                                   key->key() == Qt::Key_Alt || key->key() == Qt::Key_Meta;
        if (!modifierAlone) keys.push_back(key->key() | static_cast<int>(key->modifiers()));
        return false;
    }
    std::vector<int> keys;
};

TEST_F(KneeTracingWidgetTest, TheViewIsOneNamedStopThatPassesOnEveryKeyTheSequenceDoesNotUse) {
    QWidget page;
    KeyPresses reached;
    page.installEventFilter(&reached);
    auto* w = new KneeTracingWidget(&page);
    int windows = 0;
    std::vector<std::unique_ptr<QWidget>> opened;
    w->setHiddenPoseWindowMaker([&] {
        ++windows;
        opened.push_back(std::make_unique<QWidget>());
        return opened.back().get();
    });
    auto* view = w->findChild<QGraphicsView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(w->focusProxy(), view) << "the widget and its view are one stop";
    EXPECT_FALSE(w->focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(view->accessibleName(), QStringLiteral("Knee Path"));
    EXPECT_FALSE(view->accessibleDescription().isEmpty());

    const auto& sequence = HiddenPoseKeySequence::keys();
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    // Tab and Shift+Tab move the focus before they could reach the page: the
    // pose page's walks show that they leave the view.
    const Case passedOn[] = {
        {Qt::Key_Tab, Qt::ControlModifier},      {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier},
        {Qt::Key_PageUp, Qt::ControlModifier},   {Qt::Key_PageDown, Qt::ControlModifier},
        {Qt::Key_Escape, Qt::NoModifier},        {Qt::Key_Left, Qt::NoModifier},
        {Qt::Key_F9, Qt::ControlModifier},       {Qt::Key_Q, Qt::AltModifier},
    };
    for (const Case& c : passedOn) {
        const int combination = c.key | static_cast<int>(c.modifiers);
        const std::string name = QKeySequence(combination).toString().toStdString();
        reached.keys.clear();
        // Half the sequence, the key, the other half: the key starts it over.
        for (std::size_t i = 0; i < sequence.size(); ++i) {
            if (i == sequence.size() / 2) QTest::keyClick(view, c.key, c.modifiers);
            QTest::keyClick(view, static_cast<Qt::Key>(sequence[i]));
        }
        EXPECT_EQ(windows, 0) << name;
        ASSERT_EQ(reached.keys.size(), 1u) << name << ": only the key goes on to the page";
        EXPECT_EQ(reached.keys[0], combination) << name;
    }
    reached.keys.clear();
    for (int key : sequence) QTest::keyClick(view, static_cast<Qt::Key>(key));
    EXPECT_EQ(windows, 1);
    EXPECT_TRUE(reached.keys.empty());
}

// Under the program's style sheet the drawing shows the focus: a white frame
// round the dark picture.
TEST_F(KneeTracingWidgetTest, TheViewShowsTheFocusUnderTheProgramsStyleSheet) {
    initResources();
    QFile sheet(QStringLiteral(":/QSS/style.qss"));
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
    test::FocusChange change;
    {
        QWidget page;
        page.setObjectName(QStringLiteral("page"));
        page.setStyleSheet(QStringLiteral("QWidget#page { background-color: #111111; }"));
        auto* column = new QVBoxLayout(&page);
        auto* w = new KneeTracingWidget(&page);
        column->addWidget(w);
        auto* elsewhere = new QLineEdit(&page);
        column->addWidget(elsewhere);
        page.resize(320, 360);
        page.show();
        page.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
        w->setKneePath('L', zigzag(30));
        w->updateKneePath();
        change = test::focusChange(*w->findChild<QGraphicsView*>(), *elsewhere);
    }
    qApp->setStyleSheet(QString());
    EXPECT_GE(change.strong, change.halfFrame)
        << change.changed << " pixels change, " << change.strong << " at 3:1, the strongest at " << change.strongest;
}

}  // namespace
}  // namespace quarn
