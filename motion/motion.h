#pragma once
// One 3-D capture of the rider: a ring of tracker frames of the eight harness
// markers, the side the tracker sees, the body axes, the pedal-spindle offset, the
// circles and frame the analysis derives, and the fitter's texts. Stored as a
// ".pose" file. About 2 MB: always made on the heap.

#include "foundation/curves.h"
#include "foundation/plane.h"
#include "foundation/rigid_transform.h"
#include "foundation/running_stats.h"
#include "foundation/serializable.h"
#include "motion/motion_frame.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace quarn {

// Told when the pedal-spindle search starts and when it is over, so a window can
// show a notice meanwhile. Either function may be empty.
struct SpindleSearchNotice {
    std::function<void()> shown;
    std::function<void()> closed;
};

class Motion : public KZ::serializable_base {
public:
    static constexpr int slotCount = 5600;
    static constexpr int maxFrames = slotCount - 1;

    Motion();
    // Copies the capture (frames, axes, offset, side, texts and whether the offset may
    // be used); what an analysis derives starts afresh, and the copy is not analysed.
    Motion(const Motion& other);
    Motion& operator=(const Motion&) = delete;
    ~Motion() override;

    // The frame ring, oldest first. Null stands for "no such frame".
    int frameCount() const;
    MotionFrame* firstFrame();
    const MotionFrame* firstFrame() const;
    MotionFrame* lastFrame();
    const MotionFrame* lastFrame() const;
    MotionFrame* nextFrame(const MotionFrame* frame);
    const MotionFrame* nextFrame(const MotionFrame* frame) const;
    MotionFrame* previousFrame(const MotionFrame* frame);
    const MotionFrame* previousFrame(const MotionFrame* frame) const;
    // By index from the oldest; at or past the count the newest, a negative index
    // counts once from the end (-1 the newest). The ring must not be empty.
    MotionFrame& frameAt(int index);
    const MotionFrame& frameAt(int index) const;
    // Appends a copy (dropping the oldest frame when the ring is full); the new count.
    int addFrame(const MotionFrame& frame);
    void clearFrames();
    // Drops every frame not later than the newest frame's time minus `seconds`;
    // the remaining count.
    int trimToSeconds(double seconds);
    // Whole seconds (rounded) from the oldest to the newest frame; 0 below 2 frames.
    int durationSeconds() const;
    int allMarkersSeenCount() const { return allSeenCount_; }
    int seenMarkerCount(int m) const { return seenCount_[static_cast<std::size_t>(m)]; }
    void recountSeenMarkers();

    XYZ::vector3 upward() const { return upward_; }
    XYZ::vector3 forward() const { return forward_; }
    // upward x forward, normalised (and kept).
    XYZ::vector3 lateral();
    XYZ::vector3 pedalSpindleOffset() const { return pedalSpindleOffset_; }
    void setPedalSpindleOffset(double x, double y, double z) { pedalSpindleOffset_ = {x, y, z}; }
    XYZ::rigidTransform analysisTransform() const { return analysisTransform_; }
    // The crank circle's centre and radius (the orientation is not kept).
    XYZ::circle crankCircle() const;
    XYZ::vector3 footCircleCenter() const { return footCircle_.center(); }
    // The plane of the foot circle through its centre, its normal facing away from
    // the origin.
    XYZ::plane footCirclePlane() const;
    int rotationCount() const { return rotationCount_; }
    XYZ::vector3 analysisOrigin() const { return analysisOrigin_; }

    // Capture geometry, in metres, radians and seconds.

    // Body axes from one frame: upward along shoulder - foot, forward along
    // wrist - hip, each the coordinate axis nearest to it.
    void computeAxes(const XYZ::vector3& foot, const XYZ::vector3& shoulder, const XYZ::vector3& hip,
                     const XYZ::vector3& wrist);
    // Decides the side the tracker sees from the first frame with wrist, hip,
    // shoulder and foot seen, setting the axes too. A known side is kept, and the
    // outputs are then left alone.
    void detectViewedSide(XYZ::vector3& referencePoint, double& legLength);
    void resetReferenceStatistics();
    // Feeds the leg-length and reference-point statistics; the leg-length count.
    int accumulateReferencePoint(const MotionFrame& frame);
    XYZ::vector3 referencePoint() const;
    double legLength() const;
    // Crank speed and mean frame period over the newest `window` seconds (3 at
    // least); the frames visited.
    int computeAngularVelocity(double window);
    // Fits the circle of the foot path and gives every frame its crank angle from
    // it; the rotation count (0 when nothing fits, 1 with the fallback circle).
    int fitFootCircle();
    // The transform into the analysis frame: X forward, Y along the crank axis
    // (towards `lateral`), Z up. Not valid with fewer than two rotations.
    XYZ::rigidTransform computeAnalysisFrame();
    void transformToAnalysisFrame();
    // Brings every marker to the knee marker's sample time; drops the oldest and
    // the newest frame.
    void resampleToKneeTime();
    // The pedal spindle of a frame, or the invalid point.
    XYZ::vector3 pedalSpindlePosition(const MotionFrame& frame) const;
    // The same for another offset (x, 0, z) in the foot frame.
    XYZ::vector3 pedalSpindlePosition(const MotionFrame& frame, const XYZ::vector3& offset) const;
    // Finds (or reuses) the pedal-spindle offset, the crank circle and every frame's
    // crank angle; 0 on success, else 1. `attempts` counts the caller's attempts.
    int computeCrank(int& attempts, const SpindleSearchNotice& notice = {});

    KZ::status serialize(KZ::serializer& out) const override;
    KZ::status deserialize(KZ::deserializer& in) override;

    char viewedSide = '?';         // 'L' or 'R' once known
    double angularVelocity = 0.0;  // crank, rad/s
    QString title;
    double meanFramePeriod = 1000.0;  // s; 1000 until measured
    std::array<KZ::running_stats, 3> referencePointStats;
    KZ::running_stats legLengthStats;
    QDateTime dateTime;
    QString notes;
    QString watts;
    bool analysed = false;
    bool vFindPedalSpindle = true;  // whether the crank step may search for or use the offset

private:
    int advance(int slot) const { return slot + 1 == slotCount ? 0 : slot + 1; }
    int retreat(int slot) const { return slot == 0 ? slotCount - 1 : slot - 1; }
    int slotOf(const MotionFrame* frame) const { return static_cast<int>(frame - frames_.data()); }
    void countFrame(const MotionFrame& frame, int sign);
    void setAxes(const XYZ::vector3& upward, const XYZ::vector3& forward);
    // Where between its neighbours marker m was sampled, as a fraction of a frame
    // period from the knee's sample (0 when no frames tell).
    double resamplingWeight(int m) const;
    // The crank angle of a point on a circle about `center`, in [0, 2 pi).
    double crankAngleOf(const XYZ::vector3& point, const XYZ::vector3& center) const;
    // Searches the offset grid; false (with the reason logged) when the best offset
    // is not to be trusted.
    bool searchSpindleGrid(int attempts, XYZ::vector3& bestOffset);

    std::vector<MotionFrame> frames_;  // the ring's slots, made as frames first fill them
    int head_ = 0;  // slot the next frame goes to
    int tail_ = 0;  // oldest frame
    XYZ::vector3 forward_ = XYZ::xAxis;
    XYZ::vector3 lateral_ = XYZ::zAxis;
    XYZ::vector3 upward_ = XYZ::negYAxis;
    XYZ::rigidTransform analysisTransform_;
    XYZ::circle footCircle_;
    XYZ::circle crankCircle_;
    XYZ::vector3 pedalSpindleOffset_ = XYZ::invalidPoint;
    int rotationCount_ = 0;
    XYZ::vector3 analysisOrigin_ = XYZ::origin;
    std::array<int, harnessMarkerCount> seenCount_{};
    int allSeenCount_ = 0;
};

}  // namespace quarn
