/*
 * Paints the grid widget either from scratch or, during a capture, from a cached live layer.
 * paintEvent times each call to the subclass's draw and feeds that time into nextRepaintStep. draw
 * normally calls drawLiveOr, which first brings the layer up to date off-screen and then either
 * copies it and adds the newest-sample glow, or runs the subclass's idle picture. The layer keeps
 * the background, grid, status text and every stroked sample; it is rebuilt whenever its
 * LiveLayerKey changes, and otherwise only the samples appended since the previous paint are
 * stroked onto it. beginCapture and endCapture switch modes and drop the layer, so the next live
 * paint starts afresh.
 */
#include "digitizing/pages/kro_grid_drawing.h"

#include "core/app/display_profile.h"
#include "core/app/global_data.h"
#include "core/app/theme_colors.h"
#include "core/records/user_operator.h"
#include "platform/clock.h"

#include <QDebug>
#include <QFontMetrics>
#include <QLineF>
#include <QPolygonF>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace quarn {
namespace {

constexpr std::int64_t kSlowPaintMs = 40;
constexpr unsigned kMaxRepaintStep = 10;
constexpr int kRunLength = 64;
// Space kept free at each side of the status text, and the smallest size it shrinks to.
constexpr int kStatusMargin = 6;
constexpr double kSmallestStatusPoints = 6.0;

bool finiteXY(const XYZ::vector3& p) {
    return XYZ::isFinite(p.x) && XYZ::isFinite(p.y);
}

// The grid's window: a square of `extentMm` millimetres around the origin.
QRect millimetreWindow(double extentMm) {
    const int left = static_cast<int>(-extentMm / 2);
    const int side = static_cast<int>(extentMm);
    return {left, left, side, side};
}

// With no current operator this is false, so the accent colour is used.
bool highContrast() {
    const UserOperator* op = GlobalData::instance()->currentOperator;
    return op != nullptr && op->useHighContrastTheme;
}

}  // namespace

KroGridDrawing::KroGridDrawing(QWidget* parent) : QWidget(parent) {}

void KroGridDrawing::setStatusText(const QString& text) {
    statusText_ = text;
    setAccessibleDescription(text);
    // repaint paints at once, so the new text is on screen before this returns; during a capture
    // the text is part of the layer key, so the layer is rebuilt.
    repaint();
}

void KroGridDrawing::beginCapture() {
    // The live picture covers the whole widget, since drawBackground fills the rounded corners
    // with the window colour while live, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    live_ = true;
    // Without a layer, the first live paint builds it afresh.
    dropLiveLayer();
    update();
}

void KroGridDrawing::endCapture() {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    live_ = false;
    samples_.clear();
    dropLiveLayer();
    update();
}

void KroGridDrawing::dropLiveLayer() {
    liveLayer_ = QImage();
    strokedSamples_ = 0;
    traceJoinsNext_ = false;
}

void KroGridDrawing::setViewCenter(double x, double y) {
    viewCenterX_ = x;
    viewCenterY_ = y;
}

void KroGridDrawing::addSample(const XYZ::vector3& point) {
    samples_.push_back(point);
}

// 0.01 m is 10 mm, just above 9.99, so it reads "1 cm", while 0.00999 m stays "9.99 mm".
// QT_TR_NOOP only marks the units for translation; tr translates the chosen one here.
QString KroGridDrawing::scaleLabel(double gridStepMetres) {
    const double mm = gridStepMetres * 1000;
    double number = mm;
    const char* unit = QT_TR_NOOP("mm");
    if (mm > 999) {
        number = mm / 1000;
        unit = QT_TR_NOOP("m");
    } else if (mm > 9.99) {
        number = mm / 10;
        unit = QT_TR_NOOP("cm");
    }
    return QString::number(number, 'g', 6) + QLatin1Char(' ') + tr(unit);
}

unsigned KroGridDrawing::nextRepaintStep(unsigned step, std::int64_t paintMs) {
    // Step 3 after a 50 ms paint gives 4; step 3 after a 20 ms paint gives 2; step 0 stays 0 after
    // any fast paint.
    if (paintMs > kSlowPaintMs && step < kMaxRepaintStep) return step + 1;
    return step == 0 ? 0 : step - 1;
}

QStringList KroGridDrawing::splitStatusText(const QString& text) {
    const int n = text.size();
    // For 40 characters the search starts at index 16 (20 - 4).
    const int space = text.indexOf(QLatin1Char(' '), n / 2 - n / 10);
    if (space < 0) return {text};
    return {text.left(space), text.mid(space)};
}

void KroGridDrawing::paintEvent(QPaintEvent*) {
    const std::int64_t start = platform::monotonicMs();
    draw();
    const unsigned next = nextRepaintStep(drawPointsEveryNSamples, platform::monotonicMs() - start);
    if (next != drawPointsEveryNSamples) {
        qDebug() << "before drawPointsEveryNSamples: " << drawPointsEveryNSamples;
        drawPointsEveryNSamples = next;
        qDebug() << "after drawPointsEveryNSamples: " << drawPointsEveryNSamples;
    }
}

void KroGridDrawing::drawLiveOr(const std::function<void()>& idlePicture) {
    // The layer is updated before painting on the widget because both use the one shared painter,
    // which can be active on only one device at a time.
    if (live_) updateLiveLayer();
    painter.begin(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (live_) {
        drawLiveSamples();
    } else {
        idlePicture();
    }
    painter.end();
}

bool KroGridDrawing::LiveLayerKey::operator==(const LiveLayerKey& other) const {
    // Doubles are compared exactly, so a NaN view centre never matches and the layer is then drawn
    // afresh on every paint.
    return size == other.size && pixelRatio == other.pixelRatio && dpiX == other.dpiX && dpiY == other.dpiY &&
           viewCenterX == other.viewCenterX && viewCenterY == other.viewCenterY && viewExtent == other.viewExtent &&
           gridStep == other.gridStep && inner == other.inner && outer == other.outer &&
           statusText == other.statusText && highContrast == other.highContrast;
}

KroGridDrawing::LiveLayerKey KroGridDrawing::liveLayerKey() const {
    return {size(),     devicePixelRatioF(), logicalDpiX(), logicalDpiY(), viewCenterX_, viewCenterY_,
            viewExtent, gridStep,            innerColour,   outerColour,   statusText_,  highContrast()};
}

void KroGridDrawing::updateLiveLayer() {
    const LiveLayerKey key = liveLayerKey();
    // A layer that has stroked more samples than exist cannot be extended, so it is drawn afresh.
    const bool afresh = liveLayer_.isNull() || !(key == liveLayerKey_) || strokedSamples_ > samples_.size();
    if (!afresh && strokedSamples_ == samples_.size()) return;
    if (afresh) {
        liveLayerKey_ = key;
        // The image is in device pixels: a 400 x 300 widget at pixel ratio 2 gets an 800 x 600
        // image, painted in logical coordinates through setDevicePixelRatio.
        liveLayer_ = QImage(size() * key.pixelRatio, QImage::Format_ARGB32_Premultiplied);
        liveLayer_.setDevicePixelRatio(key.pixelRatio);
        // Texts are laid out at the widget's resolution, as if painted on it.
        constexpr double inchesPerMetre = 1 / 0.0254;
        // At 96 dpi this is round(96 / 0.0254) = 3780 dots per metre.
        liveLayer_.setDotsPerMeterX(static_cast<int>(std::lround(key.dpiX * inchesPerMetre)));
        liveLayer_.setDotsPerMeterY(static_cast<int>(std::lround(key.dpiY * inchesPerMetre)));
        liveLayer_.fill(Qt::transparent);
        // A new layer holds no trace, so every sample is stroked again and no join carries over.
        strokedSamples_ = 0;
        traceJoinsNext_ = false;
    }
    painter.begin(&liveLayer_);
    painter.setRenderHint(QPainter::Antialiasing);
    if (afresh) {
        drawBackground();
        drawGrid();
        drawStatusText();
    }
    // Every sample is shown relative to the centre: without a finite centre
    // there is nothing to place.
    if (std::isfinite(viewCenterX_) && std::isfinite(viewCenterY_)) {
        enterLiveView();
        // The pen width is in metres here: a 2 m view gives a 0.02 m line.
        painter.setPen(QPen(themeColors::accent, viewExtent / 100, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        strokeNewSamples();
    }
    painter.end();
}

void KroGridDrawing::enterLiveView() {
    painter.setViewport(squareViewport());
    // The millimetre window and the scale of 1000 make one unit a metre, and the translation puts
    // the view centre in the middle. On a 2 m view, a sample 0.5 m right of the centre lands three
    // quarters of the way across the square.
    painter.setWindow(millimetreWindow(viewExtent * 1000));
    painter.scale(1000, 1000);
    painter.translate(-viewCenterX_, -viewCenterY_);
}

QRect KroGridDrawing::squareViewport() const {
    // An 800 x 600 widget gives the 600 x 600 square at (100, 0).
    const int side = std::min(width(), height());
    return {(width() - side) / 2, (height() - side) / 2, side, side};
}

void KroGridDrawing::drawBackground() {
    const int w = width();
    const int h = height();
    // The radius is 1.5 times the longer side, so even the corners are only partly shaded towards
    // the outer colour.
    QRadialGradient gradient(QPointF(w / 2, h / 2), 1.5 * std::max(w, h));
    gradient.setColorAt(0, innerColour);
    gradient.setColorAt(1, outerColour);
    painter.save();
    // A live drawing paints opaquely, so its rounded corners must be filled too.
    if (live_) painter.fillRect(rect(), palette().window());
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRoundedRect(rect(), 7, 7);
    painter.restore();
}

void KroGridDrawing::drawGrid() {
    const double extent = viewExtent * 1000;
    const double step = gridStep * 1000;

    painter.save();
    painter.setViewport(squareViewport());
    painter.setWindow(millimetreWindow(extent));
    // The pen is a hundredth of a step: 1 mm wide for a 100 mm grid.
    painter.setPen(QPen(Qt::white, step / 100, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    // A zero, negative or non-finite step draws no lines; the scale label is still drawn.
    if (std::isfinite(extent) && std::isfinite(step) && step > 0) {
        // Counted rather than accumulated, so rounding never adds or drops a line.
        const long lines = static_cast<long>(std::floor(4 * extent / step + 1e-9));
        for (long i = 0; i <= lines; ++i) {
            const double v = -2 * extent + static_cast<double>(i) * step;
            painter.drawLine(QLineF(v, -2 * extent, v, 2 * extent));
            painter.drawLine(QLineF(-2 * extent, v, 2 * extent, v));
        }
    }
    painter.restore();

    // The scale label takes the bottom tenth of the widget, 10 px from the left.
    const int labelTop = static_cast<int>(height() * 0.9);
    painter.save();
    painter.setFont(DisplayProfile::instance()->boldFontLarge);
    painter.setPen(themeColors::accent);
    painter.drawText(QRect(10, labelTop, width() - 10, height() - labelTop), Qt::AlignLeft, scaleLabel(gridStep));
    painter.restore();
}

void KroGridDrawing::drawStatusText() {
    painter.save();
    painter.setFont(DisplayProfile::instance()->boldFontHuge);
    painter.setPen(highContrast() ? QColor(Qt::white) : themeColors::accent);
    // Each line gets a tenth of the height, and the second starts 10 px below the first;
    // splitStatusText returns at most two lines, so two boxes suffice.
    const int boxHeight = height() / 10;
    const QRect boxes[] = {{0, 0, width(), boxHeight}, {0, boxHeight + 10, width(), boxHeight}};
    const QStringList lines = painter.fontMetrics().horizontalAdvance(statusText_) >= width()
                                  ? splitStatusText(statusText_)
                                  : QStringList{statusText_};
    // A prompt is read in full: a line still too wide takes a smaller font.
    painter.setFont(fittingFont(painter.font(), lines, width() - 2 * kStatusMargin));
    for (int i = 0; i < lines.size(); ++i) painter.drawText(boxes[i], Qt::AlignCenter, lines[i]);
    painter.restore();
}

QFont KroGridDrawing::fittingFont(const QFont& font, const QStringList& lines, int width) {
    QFont fitting = font;
    const auto widest = [&] {
        const QFontMetrics metrics(fitting);
        int widest = 0;
        for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
        return widest;
    };
    // Each pass shrinks by half a point and measures again: 20 pt text that fits at 17 pt is tried
    // at 19.5, 19 and so on down to 17. The loop stops at 6 pt even when the text is still too
    // wide. A font sized in pixels reports -1 points, so it is not shrunk.
    for (double points = fitting.pointSizeF(); points > kSmallestStatusPoints && widest() > width;) {
        points = std::max(kSmallestStatusPoints, points - 0.5);
        fitting.setPointSizeF(points);
    }
    return fitting;
}

void KroGridDrawing::drawLiveSamples() {
    // The glow is painted over a copy of the layer, never onto it, so it never leaves a mark
    // behind.
    painter.drawImage(QPointF(0, 0), liveLayer_);
    if (!std::isfinite(viewCenterX_) || !std::isfinite(viewCenterY_)) return;
    if (!samples_.empty() && finiteXY(samples_.back())) {
        painter.save();
        enterLiveView();
        const QPointF newest(samples_.back().x, samples_.back().y);
        // A tenth of the view, 0.2 m on a 2 m view: white at the sample, blue from 7% of the
        // radius, fading to transparent at the edge.
        const double radius = viewExtent / 10;
        QRadialGradient glow(newest, radius);
        glow.setColorAt(0, Qt::white);
        glow.setColorAt(0.07, Qt::blue);
        glow.setColorAt(1, Qt::transparent);
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        painter.drawEllipse(newest, radius, radius);
        painter.restore();
    }
}

void KroGridDrawing::strokeNewSamples() {
    // Consecutive joined samples go out as polylines of at most kRunLength
    // points, each starting where the last ended (the last stroked sample, for the
    // first new one): the round caps meet like round joins, and short runs keep
    // the stroker fast on a long, self-crossing trace. A sample that is not finite
    // joins nothing, and no segment starts at exactly (0, 0), the value the trace
    // starts from.
    QPolygonF run;
    // The run continues from the previous paint's last point, so the two batches join.
    if (traceJoinsNext_) run << lastStroked_;
    const auto flush = [&] {
        if (run.size() >= 2) painter.drawPolyline(run);
        run.clear();
    };
    for (std::size_t i = strokedSamples_; i < samples_.size(); ++i) {
        const XYZ::vector3& sample = samples_[i];
        if (!finiteXY(sample)) {
            flush();
            traceJoinsNext_ = false;
            continue;
        }
        // After a (0, 0) sample that run ends, and this sample opens a new one.
        if (!traceJoinsNext_) flush();
        // A full run is drawn and its last point starts the next run, so the line has no gap.
        if (run.size() == kRunLength) {
            const QPointF last = run.back();
            flush();
            run << last;
        }
        lastStroked_ = QPointF(sample.x, sample.y);
        run << lastStroked_;
        // A (0, 0) sample ends a segment but never starts the next one.
        traceJoinsNext_ = sample.x != 0.0 || sample.y != 0.0;
    }
    flush();
    // Non-finite samples count as stroked too, so they are not looked at again.
    strokedSamples_ = samples_.size();
}

}  // namespace quarn
