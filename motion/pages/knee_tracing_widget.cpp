#include "motion/pages/knee_tracing_widget.h"

#include "core/app/display_profile.h"
#include "core/app/global_data.h"
#include "core/app/theme_colors.h"
#include "core/records/user_operator.h"
#include "foundation/box.h"
#include "foundation/constants.h"
#include "foundation/point_set.h"
#include "motion/knee_tracing_image.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace quarn {

namespace {

constexpr double metresPerMillimetre = 0.001;
constexpr int fadingSegments = 5;

QPen pathPen(const QBrush& brush, double width) {
    return QPen(brush, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The newest stretch of the path fades from grey (k = 5 segments back) to the
// accent colour (k = 0), each channel truncated.
QColor fadeColour(int k) {
    const QColor& a = themeColors::accent;
    const QColor& g = themeColors::grey;
    const double f = static_cast<double>(k) / fadingSegments;
    return QColor(static_cast<int>(a.red() + f * (g.red() - a.red())),
                  static_cast<int>(a.green() + f * (g.green() - a.green())),
                  static_cast<int>(a.blue() + f * (g.blue() - a.blue())));
}

bool isFiniteBox(const XYZ::box& box) {
    return box.minimum.isValid() && box.maximum.isValid();
}

// A knee point in the path's millimetres: drawn in the (z, y) plane. The
// tracker's z grows away from it, towards the bike: drawn with z turned round,
// the path leans outward the way the gauge does for the same tilt, away from
// the side the label names for the bike.
QPointF drawnAt(const XYZ::vector3& p) {
    return {-p.z / metresPerMillimetre, p.y / metresPerMillimetre};
}

// The layers of the picture, bottom to top.
constexpr double panelLayer = -1;
constexpr double pathLayer = 0;
constexpr double gaugeLayer = 1;
constexpr double labelLayer = 2;

// Stroked with round caps, a line stays within half its pen of the box of its
// ends. That box is its bounds: Qt's own bounds of a wide pen come from stroking
// the outline, which costs about half as much as painting it.
QRectF roundPenBounds(const QRectF& points, const QPen& pen) {
    const double half = pen.widthF() / 2;
    return points.adjusted(-half, -half, half, half);
}

class RoundPenLineItem : public QGraphicsLineItem {
public:
    RoundPenLineItem(const QLineF& line, const QPen& pen) : QGraphicsLineItem(line) { setPen(pen); }
    QRectF boundingRect() const override {
        return roundPenBounds(QRectF(line().p1(), line().p2()).normalized(), pen());
    }
};

}  // namespace

KneeTracingWidget::KneeTracingWidget(QWidget* parent)
    : QWidget(parent),
      scene_(std::make_unique<QGraphicsScene>()),
      tiltValue_(KZ::unsetValue),
      tiltLow_(KZ::unsetValue),
      tiltHigh_(KZ::unsetValue) {
    view_ = new QGraphicsView(this);
    view_->installEventFilter(this);
    view_->setFocusPolicy(Qt::WheelFocus);
    view_->setAccessibleName(tr("Knee Path"));
    view_->setAccessibleDescription(tr("The path of the knee seen from the front during the capture"));
    setFocusPolicy(Qt::NoFocus);
    setFocusProxy(view_);
    setObjectName(QStringLiteral("kneeTracingWidget"));

    view_->setBackgroundBrush(Qt::transparent);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setScene(scene_.get());
    view_->setAttribute(Qt::WA_TranslucentBackground, false);
    view_->setAttribute(Qt::WA_OpaquePaintEvent, true);

    redraw();
}

KneeTracingWidget::~KneeTracingWidget() {
    // The view is a child and goes after this body; detach it from the scene first.
    view_->setScene(nullptr);
}

void KneeTracingWidget::setKneePath(char side, std::vector<XYZ::vector3> points) {
    side_ = side;
    kneePoints_ = std::move(points);
}

bool KneeTracingWidget::rangesShown() {
    const UserOperator* op = GlobalData::instance()->currentOperator;
    return op != nullptr && op->displayQuarnRanges;
}

void KneeTracingWidget::fitView() {
    // A widget that has no area yet draws at the scale of one pixel, never of zero.
    viewScale_ = std::max(1, std::min(width(), height())) / static_cast<double>(sceneSize);
    view_->setTransform(QTransform::fromScale(side_ == 'L' ? viewScale_ : -viewScale_, viewScale_));
}

void KneeTracingWidget::resetScene() {
    fitView();
    scene_->setSceneRect(-sceneSize / 2, -sceneSize / 2, sceneSize, sceneSize);
    view_->setGeometry(rect());
    view_->setResizeAnchor(QGraphicsView::AnchorViewCenter);

    const double w = width() / viewScale_;
    const double h = height() / viewScale_;
    const QRectF panelRect(-w / 2, -h / 2, w, h);
    if (panel_ && panel_->path().boundingRect() == panelRect) return;
    const double corner = 5 / viewScale_;
    QPainterPath panel;
    panel.setFillRule(Qt::WindingFill);
    panel.addRoundedRect(panelRect, corner, corner);
    QRadialGradient gradient(0, 0, 1.5 * sceneSize);
    gradient.setColorAt(0, Qt::black);
    gradient.setColorAt(1, Qt::darkGray);
    panel_ = std::make_unique<QGraphicsPathItem>(panel);
    panel_->setPen(Qt::NoPen);
    panel_->setBrush(gradient);
    // Filling the gradient costs more than the path: it is drawn once and
    // copied while the view keeps its size.
    panel_->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
    panel_->setZValue(panelLayer);
    scene_->addItem(panel_.get());
}

void KneeTracingWidget::addItem(QGraphicsItem* item, double layer, std::vector<QGraphicsItem*>& into) {
    item->setZValue(layer);
    scene_->addItem(item);
    into.push_back(item);
}

void KneeTracingWidget::clearPath() {
    segments_.clear();
    dotRim_ = nullptr;
    dot_ = nullptr;
    drawnPoints_.clear();
    path_.reset();  // its children go with it
}

void KneeTracingWidget::redraw() {
    clearPath();
    resetScene();
    updateTiltGauge();
    addBikeFrameLabel();
}

int KneeTracingWidget::pointsGoneFromDrawnPath() const {
    const std::size_t drawn = drawnPoints_.size();
    for (std::size_t gone = 0; gone + 3 <= drawn; ++gone) {
        const std::size_t kept = drawn - gone;
        if (kept > kneePoints_.size()) continue;
        if (std::equal(drawnPoints_.begin() + static_cast<std::ptrdiff_t>(gone), drawnPoints_.end(),
                       kneePoints_.begin()))
            return static_cast<int>(gone);
    }
    return -1;
}

void KneeTracingWidget::addNewestSegment() {
    const auto at = [this](std::size_t i) { return drawnAt(drawnPoints_[i]); };
    const std::size_t last = drawnPoints_.size() - 1;
    auto* segment = new RoundPenLineItem(QLineF(at(last - 1), at(last)), pathPen(themeColors::grey, 5));
    segment->setParentItem(path_.get());
    segments_.push_back(segment);
}

void KneeTracingWidget::colourNewestSegments(int added) {
    // Segment j ends k = segments - j segments back from the newest point; the
    // stretch that faded before the `added` new segments came turns grey.
    const int count = static_cast<int>(segments_.size());
    for (int j = std::max(0, count - fadingSegments - added); j < count; ++j) {
        QGraphicsLineItem* segment = segments_[static_cast<std::size_t>(j)];
        const int k = count - j;
        if (k > fadingSegments) {
            segment->setPen(pathPen(themeColors::grey, 5));
            continue;
        }
        QLinearGradient fade(segment->line().p1(), segment->line().p2());
        fade.setColorAt(0, fadeColour(k));
        fade.setColorAt(1, fadeColour(k - 1));
        segment->setPen(pathPen(fade, 5));
    }
}

void KneeTracingWidget::placeNewestDot() {
    const QPointF newest = drawnAt(drawnPoints_.back());
    for (QGraphicsEllipseItem* dot : {dotRim_, dot_}) {
        const double radius = dot == dotRim_ ? 6 : 5;
        dot->setRect(newest.x() - radius, newest.y() - radius, 2 * radius, 2 * radius);
    }
}

void KneeTracingWidget::updateKneePath() {
    const int n = static_cast<int>(kneePoints_.size());
    if (n < minimumPathPoints) return;
    resetScene();

    const bool ranges = rangesShown();
    const XYZ::box box = XYZ::box::fromPoints(XYZ::pointSet(kneePoints_));
    if (!isFiniteBox(box)) {
        clearPath();
    } else {
        int gone = ranges == drawnWithRanges_ ? pointsGoneFromDrawnPath() : -1;
        if (gone < 0) {
            clearPath();
            gone = 0;
            path_ = std::make_unique<QGraphicsPathItem>();  // no path of its own: it only places its children
            path_->setFlag(QGraphicsItem::ItemHasNoContents);
            path_->setZValue(pathLayer);
            const auto makeDot = [this](const QColor& colour) {
                auto* dot = new QGraphicsEllipseItem(path_.get());
                dot->setZValue(1);  // over the segments
                dot->setPen(Qt::NoPen);
                dot->setBrush(colour);
                return dot;
            };
            dotRim_ = makeDot(Qt::black);
            dot_ = makeDot(Qt::white);
            scene_->addItem(path_.get());
            drawnWithRanges_ = ranges;
        }
        // Point 0 is not joined: the first segment joins points 1 and 2.
        for (int k = 0; k < gone; ++k) drawnPoints_.pop_front();
        while (!segments_.empty() && segments_.size() + 2 > drawnPoints_.size()) {
            delete segments_.front();
            segments_.pop_front();
        }
        const std::size_t segmentsBefore = segments_.size();
        for (std::size_t i = drawnPoints_.size(); i < kneePoints_.size(); ++i) {
            drawnPoints_.push_back(kneePoints_[i]);
            if (drawnPoints_.size() >= 3) addNewestSegment();
        }
        colourNewestSegments(static_cast<int>(segments_.size() - segmentsBefore));
        placeNewestDot();
        // The centre of the points' box at the middle of the scene, or a quarter
        // of the scene aside when the gauge is shown.
        const XYZ::vector3 centre = box.center();
        const double offset = ranges ? sceneSize / 4.0 : 0.0;
        path_->setPos(drawnAt(centre) * -1 + QPointF(offset, 0));
    }

    updateTiltGauge();
    addBikeFrameLabel();
}

void KneeTracingWidget::setKneeTilt(double value, double low, double high) {
    tiltValue_ = value;
    tiltLow_ = low;
    tiltHigh_ = high;
    gaugeStale_ = true;
}

void KneeTracingWidget::updateTiltGauge() {
    const bool ranges = rangesShown();
    if (!gaugeStale_ && ranges == gaugeWithRanges_) return;
    for (QGraphicsItem* item : gaugeItems_) delete item;
    gaugeItems_.clear();
    if (ranges) drawTiltGauge();
    gaugeStale_ = false;
    gaugeWithRanges_ = ranges;
}

void KneeTracingWidget::drawTiltGauge() {
    if (!XYZ::isFinite(tiltHigh_)) return;
    constexpr double b = sceneSize / 4.0;
    constexpr double c = sceneSize / 1.5;

    // The recommended range as a sector centred on the upward vertical.
    auto* sector = new QGraphicsEllipseItem(QRectF(-c - b, c / 2 - c, 2 * c, 2 * c));
    sector->setPen(QPen(QBrush(themeColors::grey), 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    sector->setBrush(QBrush(themeColors::accent));
    const int span = static_cast<int>(tiltHigh_ * 2 * gaugeFactor * 16);
    sector->setSpanAngle(span);
    sector->setStartAngle(static_cast<int>(1440 - span / 2.0));
    addItem(sector, gaugeLayer, gaugeItems_);

    const QPointF hub(-b, c / 2);
    auto* vertical = new QGraphicsLineItem(-b, c / 2 - 6, -b, -c / 2);
    vertical->setPen(QPen(QBrush(themeColors::grey), 6, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    addItem(vertical, gaugeLayer, gaugeItems_);

    if (!XYZ::isFinite(tiltValue_)) return;
    // The needle never leaves 45 degrees either side of the vertical.
    const double limit = 45.0 / std::fabs(gaugeFactor);
    tiltValue_ = std::clamp(tiltValue_, -limit, limit);
    QLineF needle = QLineF::fromPolar(c, tiltValue_ * gaugeFactor + 90.0);
    needle.translate(hub);
    const bool outside = tiltValue_ < tiltLow_ || tiltValue_ > tiltHigh_;
    auto* needleItem = new QGraphicsLineItem(needle);
    needleItem->setPen(QPen(QBrush(outside ? Qt::red : Qt::black), 4, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    addItem(needleItem, gaugeLayer, gaugeItems_);
}

void KneeTracingWidget::addBikeFrameLabel() {
    const bool left = side_ == 'L';
    if (bikeFrameLabel_ && bikeFrameLabelLeft_ == left) return;
    const QString text = left ? QStringLiteral("<- Bike Frame") : QStringLiteral("Bike Frame ->");
    bikeFrameLabel_ = std::make_unique<QGraphicsTextItem>(text);
    bikeFrameLabel_->setFont(DisplayProfile::instance()->displayFont(5));
    bikeFrameLabel_->setDefaultTextColor(themeColors::accent);
    // The whole label stays inside the scene, which the view always shows: a
    // label wider than the room beside its place moves in, and one wider than
    // the scene is made smaller.
    constexpr double margin = 10;
    const double room = sceneSize - 2 * margin;
    const double width = bikeFrameLabel_->boundingRect().width();
    if (width > room) bikeFrameLabel_->setScale(room / width);
    const double shown = std::min(width, room);
    const double edge = sceneSize / 2.0 - margin;
    // The right side's view is mirrored; the label's own mirror lets it read
    // normally, and it then reaches from its place towards smaller x.
    bikeFrameLabel_->setPos(left ? std::min(-90.0, edge - shown) : std::max(70.0, shown - edge), -sceneSize / 2);
    bikeFrameLabel_->setTransform(left ? QTransform() : QTransform::fromScale(-1, 1));
    bikeFrameLabel_->setZValue(labelLayer);
    bikeFrameLabelLeft_ = left;
    scene_->addItem(bikeFrameLabel_.get());
}

QImage KneeTracingWidget::renderImage() {
    return renderKneeTracingImage(kneePoints_);
}

bool KneeTracingWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched != view_ || event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (!plain || !HiddenPoseKeySequence::uses(key->key())) {
        // Any other key starts the sequence over and goes on to the page unseen
        // by the view.
        keySequence_.reset();
        key->ignore();
        return true;
    }
    if (keySequence_.press(key->key()) && hiddenPoseWindowMaker_) {
        if (QWidget* window = hiddenPoseWindowMaker_()) window->show();
    }
    return true;
}

}  // namespace quarn
