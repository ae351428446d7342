#pragma once
// The path of the knee marker in the frontal plane: the knee points of a capture
// centred and drawn in millimetres, the newest stretch fading from grey into the
// accent colour, a gauge of the knee travel tilt against its recommended range and
// a "Bike Frame" label whose arrow tells on which side the bike is. Hidden
// instances render a stored path into an image for reports.
//
// The view inside is the widget's one tab stop. It takes the plain presses of
// the keys of the sequence that opens the hidden live-pose window, so that they
// never scroll it, and passes every other key on to the page: Tab, Ctrl+Tab and
// Escape leave it as they leave any control. The window comes from a maker so
// that this widget does not depend on it.

#include "foundation/vector3.h"
#include "motion/pages/hidden_pose_key_sequence.h"

#include <QImage>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QGraphicsEllipseItem;
class QGraphicsItem;
class QGraphicsLineItem;
class QGraphicsPathItem;
class QGraphicsScene;
class QGraphicsTextItem;
class QGraphicsView;

namespace quarn {

// Makes a new hidden live-pose window without parent; the caller shows it and
// the window looks after its own lifetime.
using HiddenPoseWindowMaker = std::function<QWidget*()>;

class KneeTracingWidget : public QWidget {
    Q_OBJECT

public:
    explicit KneeTracingWidget(QWidget* parent = nullptr);
    ~KneeTracingWidget() override;

    // Knee positions in metres, oldest first; side 'L' or anything else for the
    // right side. No drawing.
    void setKneePath(char side, std::vector<XYZ::vector3> points);
    // Draws the path; does nothing below 20 points. A path that goes on from the
    // one drawn (its oldest points gone, newer ones added) changes only the
    // items of those points and of the newest stretch, so that a capture repaints
    // little more than where the knee moved.
    void updateKneePath();
    // The scene without the path: background, gauge and label.
    void redraw();
    // The tilt and its recommended range, in degrees. No drawing.
    void setKneeTilt(double value, double low, double high);
    // The stored path on white: rising segments green, falling ones red. No
    // points, or points that are not finite, give a blank white 25 x 25 image.
    QImage renderImage();

    void setHiddenPoseWindowMaker(HiddenPoseWindowMaker maker) { hiddenPoseWindowMaker_ = std::move(maker); }

    QGraphicsScene* scene() const { return scene_.get(); }
    double tiltValue() const { return tiltValue_; }

    static constexpr int minimumPathPoints = 20;
    static constexpr int sceneSize = 600;        // mm across
    static constexpr double gaugeFactor = -4.0;  // gauge degrees per degree of tilt; mirrors the gauge

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitView();
    void resetScene();
    // Takes the path's items out of the scene.
    void clearPath();
    // How many of the drawn points are gone from the front of the new path, when
    // the new path goes on from the drawn one; -1 when it does not.
    int pointsGoneFromDrawnPath() const;
    // Adds the segment from the drawn point before the last to the last one.
    void addNewestSegment();
    // The newest stretch fades; the segments that left it as `added` new ones came turn grey.
    void colourNewestSegments(int added);
    void placeNewestDot();
    // Draws the gauge again when its values or the range display changed since
    // it was drawn.
    void updateTiltGauge();
    void drawTiltGauge();
    void addBikeFrameLabel();
    // Adds an item of the picture at its layer; the scene owns it.
    void addItem(QGraphicsItem* item, double layer, std::vector<QGraphicsItem*>& into);
    static bool rangesShown();

    char side_ = '?';
    std::unique_ptr<QGraphicsScene> scene_;
    // A capture redraws the path at its frame rate. Only the path's changed items
    // change, so the view repaints their area alone: the panel (drawn once for
    // each size), the label (laid out once for its side), the gauge (drawn again
    // when its values change) and the path's older segments stay in the scene.
    // Declared after the scene: they leave it when they go.
    std::unique_ptr<QGraphicsPathItem> panel_;
    std::unique_ptr<QGraphicsTextItem> bikeFrameLabel_;
    bool bikeFrameLabelLeft_ = false;
    // The path: its segments and the newest point's dot are children of one
    // item, in millimetres of the tracker's (z, y) plane turned round; the item's
    // place centres them (and moves them aside for the gauge).
    std::unique_ptr<QGraphicsItem> path_;
    std::deque<QGraphicsLineItem*> segments_;  // segment j joins drawn point j + 1 and j + 2
    QGraphicsEllipseItem* dotRim_ = nullptr;
    QGraphicsEllipseItem* dot_ = nullptr;
    std::deque<XYZ::vector3> drawnPoints_;  // metres
    bool drawnWithRanges_ = false;
    std::vector<QGraphicsItem*> gaugeItems_;
    bool gaugeStale_ = true;
    bool gaugeWithRanges_ = false;
    QGraphicsView* view_ = nullptr;
    std::vector<XYZ::vector3> kneePoints_;
    double tiltValue_;
    double tiltLow_;
    double tiltHigh_;
    double viewScale_ = 1.0;
    HiddenPoseKeySequence keySequence_;
    HiddenPoseWindowMaker hiddenPoseWindowMaker_;
};

}  // namespace quarn
