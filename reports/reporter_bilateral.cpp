/*
 * Builds the bilateral pose page from a MotionPair. The constructor swaps each side's capture for
 * a freshly read one and keeps an analysis per side; textOfParam then answers each tag from the
 * pair's title, the sides' notes and watts, a knee-path picture or one side's analysis, and sends
 * the remaining codes to the cover ranges. Knee pictures are drawn when their tag is met, once for
 * each tag that asks.
 */
#include "reports/reporter_bilateral.h"

#include "core/records/html_text.h"
#include "core/records/record_io.h"
#include "core/records/session_measurement.h"
#include "motion/knee_tracing_image.h"
#include "motion/pose_codes.h"
#include "reports/cover_ranges.h"
#include "reports/motion_pair.h"
#include "reports/shown_value.h"

#include <QDebug>
#include <QFile>

#include <vector>

namespace quarn {

namespace {

constexpr int titleCode = 13;
constexpr int leftPictureCode = 162000;
constexpr int rightPictureCode = 262000;
constexpr int leftNotesCode = 163000;
constexpr int rightNotesCode = 263000;
constexpr int wattsCode = 163001;
constexpr int rightWattsCode = 263001;  // there is one watts text for the page
// Code 110000 plus c asks the left analysis for c and 210000 plus c the right, so 110042 and
// 210042 both ask for 10042.
constexpr unsigned firstLeftCode = 110000;
constexpr unsigned firstRightCode = 210000;
constexpr unsigned leftOffset = 100000;
constexpr unsigned rightOffset = 200000;

const char* const askedBy = "reporter_bilateral::textOfParam";

// A pose measurement as the pose page's table shows it: its value, then the
// unit of its column.
QString analysisText(const poseDynamics* analysis, int code) {
    // A side without an analysis shows a dash in every measurement cell.
    if (analysis == nullptr) return QStringLiteral("-");
    const auto* measurement = poseCodes().find(code);
    // A code the pose table does not know is shown as the analysis words it, with no unit from the
    // table.
    if (measurement == nullptr) return htmlSafe(analysis->textOfParam(code, true, true));
    return htmlSafe(withUnitLabel(analysis->textOfParam(code, true, false), measurement->unit));
}

// Watts as the fitter typed them, with the unit when they are a number.
QString wattsWithUnit(const QString& watts) {
    bool number = false;
    watts.trimmed().toDouble(&number);
    // "250 " gives "250" with the watts unit; text that is no number, such as "about 250", is
    // returned as typed, untrimmed.
    return number ? withUnitLabel(watts.trimmed(), unitWatts) : watts;
}

}  // namespace

reporter_bilateral::reporter_bilateral(ReportRecords records, MotionPair* pair, const KZ::path_parts& templatePath,
                                       QString leftPicturePath, QString rightPicturePath)
    : reporter(templatePath),
      records_(std::move(records)),
      pair_(pair),
      leftPicturePath_(std::move(leftPicturePath)),
      rightPicturePath_(std::move(rightPicturePath)) {
    // Without a pair nothing is read and textOfParam answers every code with a placeholder.
    if (pair_ == nullptr) return;
    rightAnalysis_ = refresh(pair_->right);
    leftAnalysis_ = refresh(pair_->left);
}

reporter_bilateral::~reporter_bilateral() = default;

std::unique_ptr<poseDynamics> reporter_bilateral::refresh(std::unique_ptr<Motion>& pose) {
    if (!pose) return nullptr;
    auto fresh = std::make_unique<Motion>();
    fresh->set_file_name(pose->file_name());
    // The fresh copy replaces the pair's capture only once it reads, so a failed read leaves the
    // old capture in the pair.
    if (!fresh->read_file().is_okay()) {
        fail(QStringLiteral("The pose file cannot be read: ") + toQString(pose->file_name()));
        return nullptr;
    }
    pose = std::move(fresh);
    auto analysis = std::make_unique<poseDynamics>();
    // The analysis is of the capture the pair now holds, so measurements and notes come from the
    // same copy.
    analysis->Analyze(pose.get());
    return analysis;
}

QString reporter_bilateral::kneeTracingPicture(const Motion& pose, const QString& path, const char* sideName) {
    // A picture left by an earlier report must never stand in for this one.
    if (QFile::exists(path)) {
        if (!QFile::remove(path)) {
            fail(QStringLiteral("The earlier knee tracing image cannot be removed: ") + path);
            // The stale file stays and its path is still answered, but the failure marks the page
            // unfit to show.
            return htmlSafe(path);
        }
        qDebug().noquote() << QStringLiteral("Removed: ") + path;
    }
    qDebug().noquote() << QStringLiteral("Saving: ") + path;

    std::vector<XYZ::vector3> kneePath;
    for (int i = 0; i < pose.frameCount(); ++i) {
        const MotionFrame& frame = pose.frameAt(i);
        // Frames where the knee was not seen are skipped, so the path may hold fewer points than
        // the capture has frames.
        if (frame.seen(marker::knee)) kneePath.push_back(frame.position(marker::knee));
    }
    // A failed save is recorded, yet the path is still answered so the page is filled.
    if (!renderKneeTracingImage(std::move(kneePath)).save(path)) {
        fail(QStringLiteral("Couldn't save %1 knee tracing image to: ").arg(QLatin1String(sideName)) + path);
    }
    return htmlSafe(path);
}

QString reporter_bilateral::wattsText() const {
    const Motion* left = pair_->left.get();
    const Motion* right = pair_->right.get();
    // Watts nobody entered are unknown, on a one-sided page as on a two-sided one.
    const QString leftWatts = left != nullptr ? left->watts : QString();
    const QString rightWatts = right != nullptr ? right->watts : QString();
    if (leftWatts.isEmpty() && rightWatts.isEmpty()) return QStringLiteral("Unknown");
    if (leftWatts.isEmpty()) return wattsWithUnit(rightWatts);
    if (rightWatts.isEmpty()) return wattsWithUnit(leftWatts);
    // Both typed: the larger whole number wins, so left "200" and right "250" show "250" with its
    // unit.
    return wattsWithUnit(leftWatts.toInt() > rightWatts.toInt() ? leftWatts : rightWatts);
}

QString reporter_bilateral::textOfParam(int code) {
    // Only reached when the constructor got no pair.
    if (pair_ == nullptr) return QStringLiteral("**??????**");
    const Motion* left = pair_->left.get();
    const Motion* right = pair_->right.get();
    switch (code) {
        case titleCode:
            return htmlSafe(pair_->title);
        case rightNotesCode:
            // A missing right side shows a blank, a missing left side a dash.
            return right != nullptr ? textToHtml(right->notes) : QStringLiteral(" ");
        case leftNotesCode:
            return left != nullptr ? textToHtml(left->notes) : QStringLiteral("-");
        case rightPictureCode:
            // A missing side draws no file and leaves the image tag empty.
            return right != nullptr ? kneeTracingPicture(*right, rightPicturePath_, "right") : QString();
        case leftPictureCode:
            return left != nullptr ? kneeTracingPicture(*left, leftPicturePath_, "left") : QString();
        case rightWattsCode:
            // The page has one watts text under 163001, so 263001 gets a fixed unknown-code
            // message.
            return htmlSafe(QStringLiteral("reporter_bilateral::textOfParam Unknown Parameter code: 263001"));
        case wattsCode:
            return htmlSafe(wattsText());
        default:
            break;
    }
    const auto u = static_cast<unsigned>(code);
    // Unsigned, so that a negative code asks the right analysis without overflowing.
    if (u >= firstRightCode) {
        return analysisText(right != nullptr ? rightAnalysis_.get() : nullptr, static_cast<int>(u - rightOffset));
    }
    if (u >= firstLeftCode) {
        return analysisText(left != nullptr ? leftAnalysis_.get() : nullptr, static_cast<int>(u - leftOffset));
    }
    // Codes below 110000 other than the fixed ones go to the cover ranges.
    return coverRangeText(records_, code, askedBy);
}

}  // namespace quarn
