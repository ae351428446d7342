#pragma once
// The bilateral pose page: a capture of the rider's left side and one of the
// right side, each read again from its file and analysed anew, their
// measurements (100000 plus a pose code for the left, 200000 plus it for the
// right), notes, watts and knee-path pictures side by side.

#include "motion/pose_dynamics.h"
#include "reports/cover_ranges.h"
#include "reports/reporter.h"

#include <memory>

namespace quarn {

struct MotionPair;

class reporter_bilateral : public reporter {
public:
    // Reads both captures of `pair` again (the right one first) and puts the
    // fresh copies into the pair in place of the old ones, which are freed; a
    // file that no longer reads is a failure, and that side keeps its old
    // capture without an analysis. The pair is not owned and may be null.
    // The knee-path pictures are drawn into the files `leftPicturePath` and
    // `rightPicturePath`.
    reporter_bilateral(ReportRecords records, MotionPair* pair, const KZ::path_parts& templatePath,
                       QString leftPicturePath, QString rightPicturePath);
    ~reporter_bilateral() override;

    QString textOfParam(int code) override;

private:
    // Reads one side's capture again and analyses the fresh copy; null when the
    // side has no capture or its file no longer reads.
    std::unique_ptr<poseDynamics> refresh(std::unique_ptr<Motion>& pose);
    // Draws the capture's knee path into the file `path` and answers the path.
    QString kneeTracingPicture(const Motion& pose, const QString& path, const char* sideName);
    QString wattsText() const;

    ReportRecords records_;
    MotionPair* pair_;
    QString leftPicturePath_;
    QString rightPicturePath_;
    std::unique_ptr<poseDynamics> leftAnalysis_;
    std::unique_ptr<poseDynamics> rightAnalysis_;
};

}  // namespace quarn
