/*
 * Lists the .pose captures found under the folder of the session the user picks, as buttons in the
 * window's record column, and keeps each capture it reads in `poses` for as long as its button
 * shows. The base window supplies the frame and session columns and calls back through
 * listRecords, forgetRecords and recordChosen. A choice releases its capture from `poses` before
 * the capture is signalled, so the window no longer frees it.
 */
#include "motion/pages/pose_selection_window.h"

#include "core/records/file_name_check.h"
#include "core/records/record_file_walk.h"
#include "core/records/session.h"
#include "motion/motion.h"
#include "motion/pages/motion_activity_button.h"
#include "shell/button_selection_widget.h"

#include <QApplication>

namespace quarn {

namespace {

// The texts the base window shows for pose records, and a record area 400 high.
ClientRecordSelectionWindow::Shape poseShape() {
    ClientRecordSelectionWindow::Shape shape;
    shape.recordKind = PoseSelectionWindow::tr("Pose Activity");
    shape.recordHeading = PoseSelectionWindow::tr("Select Pose Activity");
    shape.areaHeight = 400;
    shape.noSessionsInRecordArea = true;
    return shape;
}

}  // namespace

PoseSelectionWindow::PoseSelectionWindow(QWidget* parent) : ClientRecordSelectionWindow(poseShape(), parent) {
    loadAndDisplayBikeFrames();
}

PoseSelectionWindow::~PoseSelectionWindow() = default;

// Buttons are cleared before the captures are freed, because each button holds a raw pointer to a
// capture in `poses`.
void PoseSelectionWindow::forgetRecords() {
    recordColumn()->clearButtons();
    poses.clear();
}

void PoseSelectionWindow::loadAndDisplayPoseActivities(Session* session) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Runs before the null check, so even a null session leaves the column empty.
    forgetRecords();
    if (!session) {
        qDebug() << "Error: "
                 << "PoseSelectionWindow::loadAndDisplayPoseActivities"
                 << "needs a non-null Session pointer";
        QApplication::restoreOverrideCursor();
        return;
    }
    const QString sessionFolder = folderOfFile(toQString(session->file_name()));
    forEachFileBelow(sessionFolder, recordFilesEndingIn(QStringLiteral(".pose")), [this](const QString& path) {
        auto [motion, damage] = readRecord<Motion>(path);
        qDebug() << "PoseSelectionWindow::loadAndDisplayPoseActivities"
                 << " loaded motion title: " << DatedRecordButton::shownTitle(motion->title)
                 << " vFindPedalSpindle: " << motion->vFindPedalSpindle;
        // The button keeps motion.get(). Moving the unique_ptr into `poses` leaves the object
        // where it is, so that pointer stays valid until forgetRecords.
        recordColumn()->insertButton(new MotionActivityButton(motion.get()), damage);
        poses.push_back(std::move(motion));
    });
    showRecords(!poses.empty(), tr("No Pose Activities Available"));
    QApplication::restoreOverrideCursor();
}

void PoseSelectionWindow::recordChosen(QAbstractButton* button) {
    auto* chosen = qobject_cast<MotionActivityButton*>(button);
    // Buttons of any other type are ignored.
    if (!chosen) return;
    // Out of the list first, so the window never frees what it handed over.
    Motion* chosenMotion = release(poses, chosen->record());
    markChoiceMade();
    emit sigPoseActivitySelected(chosenMotion, chosenBikeFrame());
    close();
}

}  // namespace quarn
