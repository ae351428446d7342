/*
 * Reads each file of the active session's folder whose name matches the pose pattern into a
 * Motion, detects which side it shows, and puts it in the left or the right list. The order of
 * each list matches the order of the entries added to its column. Captures that fail to read, or
 * show neither side, are logged and get no entry. On Save, the dialog first asks for a title, then
 * moves the ticked captures out of the lists into a MotionPair that takePair hands over.
 */
#include "reports/pages/create_bilateral_report_dialog.h"

#include "core/records/record_io.h"
#include "motion/motion.h"
#include "platform/gui/message_box.h"
#include "reports/motion_pair.h"
#include "shell/save_dialog.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QRegularExpression>

namespace quarn {

namespace {

// Column indices for ReportPairDialog: 0 is the left column, 1 the right.
constexpr int leftColumn = 0;
constexpr int rightColumn = 1;
constexpr double sideWindowSeconds = 2.0;

// Shows the wait cursor while alive.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// A -1 from tickedEntry gives a null side instead of indexing the list; any other value moves that
// capture out, so index 2 takes poses[2].
std::unique_ptr<Motion> takeTicked(std::vector<std::unique_ptr<Motion>>& poses, int ticked) {
    return ticked < 0 ? nullptr : std::move(poses[static_cast<std::size_t>(ticked)]);
}

}  // namespace

CreateBilateralReportDialog::CreateBilateralReportDialog(QWidget* parent)
    : ReportPairDialog(tr("Left Poses"), tr("Right Poses"),
                       {tr("Too many poses selected"), tr("You can only select one pose per side")}, parent) {
    setWindowTitle(tr("Add Bilateral Report"));
    setInstruction(tr("Please select one left and/or one right pose activity."));
    getSessionPoseActivities();
    populatePoseLists();
}

CreateBilateralReportDialog::~CreateBilateralReportDialog() = default;

std::unique_ptr<MotionPair> CreateBilateralReportDialog::takePair() {
    return std::move(pair_);
}

void CreateBilateralReportDialog::getSessionPoseActivities() {
    WaitCursor wait;
    // Both lists are emptied first, so an inactive session or a folder with no poses leaves both
    // columns empty.
    leftPoses_.clear();
    rightPoses_.clear();
    const QString folder = activeSessionFolder();
    if (folder.isEmpty()) return;
    // Static, so the pattern is compiled once; \A and \z anchor it at both ends, so the whole file
    // name must match.
    static const QRegularExpression poseName(QStringLiteral("\\A.*.pose\\z"));
    // Sorting by name gives the columns a stable order.
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
        if (!poseName.match(name).hasMatch()) continue;
        const QString path = folder + QLatin1Char('/') + name;
        auto pose = std::make_unique<Motion>();
        // The file name must be set before read_file, which reads from it.
        pose->set_file_name(toString8(path));
        const bool read = pose->read_file().is_okay();
        pose->computeAngularVelocity(sideWindowSeconds);
        XYZ::vector3 referencePoint;
        double legLength = 0.0;
        // detectViewedSide writes into these locals; only the side it stores in viewedSide decides
        // the column here.
        pose->detectViewedSide(referencePoint, legLength);
        qDebug() << "side:" << pose->viewedSide;
        // Only a capture read without error and showing 'L' or 'R' is kept; otherwise the
        // unique_ptr frees it when this iteration ends.
        if (!read) {
            qDebug().noquote() << "CreateBilateralReportDialog::getSessionPoseActivities"
                               << QStringLiteral("Error reading in Pose from file: ") + path;
        } else if (pose->viewedSide == 'L') {
            leftPoses_.push_back(std::move(pose));
        } else if (pose->viewedSide == 'R') {
            rightPoses_.push_back(std::move(pose));
        } else {
            qDebug() << "CreateBilateralReportDialog::getSessionPoseActivities"
                     << "Error in determing pose capture side, can't add to checklist";
        }
    }
}

void CreateBilateralReportDialog::populatePoseLists() {
    WaitCursor wait;
    // Entries are added in list order, so entry i of a column is index i of its list, which
    // takeTicked relies on.
    for (const auto& pose : leftPoses_) addEntry(leftColumn, pose->title);
    for (const auto& pose : rightPoses_) addEntry(rightColumn, pose->title);
}

void CreateBilateralReportDialog::slotSaveButtonClicked() {
    // The title names the pair in the report, not a file: no ending follows it.
    SaveDialog titleDialog{QString(), QString(), this};
    // Cancelling the title leaves nothing taken, and the dialog stays open.
    if (titleDialog.exec() != QDialog::Accepted) return;
    const int left = tickedEntry(leftColumn);
    const int right = tickedEntry(rightColumn);
    // One column may be left unticked and becomes a null side, but not both.
    if (left < 0 && right < 0) {
        platform::askQuestion(this, tr("No poses selected"), tr("You must select at least one pose"), QMessageBox::Ok);
        return;
    }
    // The captures now belong to pair_, and their places in the lists are null, until takePair
    // hands the pair on.
    pair_ =
        std::make_unique<MotionPair>(takeTicked(leftPoses_, left), takeTicked(rightPoses_, right), titleDialog.title());
    accept();
}

}  // namespace quarn
