#pragma once
// The path of the knee marker in the frontal plane: the knee points of a capture
// centred and drawn in millimetres, the newest stretch fading from grey into the
// accent colour, a gauge of the knee travel tilt against its recommended range and
// a "Bike Frame" label whose arrow tells on which side the bike is. Hidden
// instances render a stored path into an image for reports.
//
// Key presses in the widget are consumed by the detector of the sequence that
// opens the hidden live-pose window; the window comes from a maker so that this
// widget does not depend on it.

#include "foundation/vector3.h"
#include "motion/pages/hidden_pose_key_sequence.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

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
    // right side. No drawing. Each drawing call turns the stored points into
    // drawing coordinates, so it needs a fresh path.
    void setKneePath(char side, std::vector<XYZ::vector3> points);
    // Redraws the scene with the path; does nothing below 20 points.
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
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fitView();
    void resetScene();
    // Empties the scene, keeping the panel and the label for the next picture.
    void clearScene();
    void drawTiltGauge();
    void addBikeFrameLabel();
    static bool rangesShown();

    char side_ = '?';
    std::unique_ptr<QGraphicsScene> scene_;
    // The panel (drawn once for each size) and the label (laid out once for its
    // side) are put back into every new picture, since a capture redraws the scene
    // at its frame rate. Declared after the scene: they leave it when they go.
    std::unique_ptr<QGraphicsPathItem> panel_;
    std::unique_ptr<QGraphicsTextItem> bikeFrameLabel_;
    bool bikeFrameLabelLeft_ = false;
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
