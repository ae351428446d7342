/*
 * Fills the record column of the client record selection window. Each file below the session's
 * folder whose name ends in "1.avi" gets one VideoActivityButton, paired with the path of its
 * "2.avi" twin. The base window calls in through listRecords and forgetRecords. recordChosen hands
 * the chosen pair on through sigVideoSelected and then accepts the window.
 */
#include "video/pages/video_selection_window.h"

#include "core/records/file_name_check.h"
#include "core/records/record_file_walk.h"
#include "core/records/session.h"
#include "shell/button_selection_widget.h"
#include "video/pages/video_activity_button.h"

#include <QApplication>
#include <QFileInfo>
#include <QRegExp>

namespace quarn {

namespace {

ClientRecordSelectionWindow::Shape videoShape() {
    ClientRecordSelectionWindow::Shape shape;
    shape.recordKind = VideoSelectionWindow::tr("Video Activity");
    shape.recordHeading = VideoSelectionWindow::tr("Select Video");
    shape.recordHint = VideoSelectionWindow::tr("Please slect a Video first");
    shape.noSessionsInRecordArea = true;
    shape.noSessionsText = VideoSelectionWindow::tr("Please select a Session first");
    return shape;
}

// Accepts the first file of a pair: its whole name matches ".*1.avi", in this
// letter case, the dot standing for any character.
FileFilter firstFilesOfPairs() {
    // Only first files match, so a pair gets one button however many of its files exist.
    return [firstOfPair =
                QRegExp(QStringLiteral(".*1.avi"), Qt::CaseSensitive)](const std::filesystem::directory_entry& entry) {
        return firstOfPair.exactMatch(QString::fromStdString(entry.path().filename().string()));
    };
}

}  // namespace

VideoSelectionWindow::VideoSelectionWindow(QWidget* parent) : ClientRecordSelectionWindow(videoShape(), parent) {
    setWindowTitle(tr("Select Video"));
    setAccessibleName(tr("Select Video"));
    loadAndDisplayBikeFrames();
}

VideoSelectionWindow::~VideoSelectionWindow() = default;

void VideoSelectionWindow::forgetRecords() {
    recordColumn()->clearButtons();
}

void VideoSelectionWindow::loadAndDisplayVideos(Session* session) {
    // Every return path below restores the cursor, keeping each override matched by a restore.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The old buttons go first, so a null session leaves the column empty.
    forgetRecords();
    if (!session) {
        qDebug() << "Error: loadAndDisplayVideos needs a non-null Session pointer";
        QApplication::restoreOverrideCursor();
        return;
    }
    bool any = false;
    forEachFileBelow(folderOfFile(toQString(session->file_name())), firstFilesOfPairs(),
                     [this, &any](const QString& path) {
                         QString second = path;
                         // The last five characters, "1.avi", become "2.avi": "/s/Fit1.avi" gives
                         // "/s/Fit2.avi". The second path is built whether or not that file
                         // exists.
                         second.replace(second.size() - 5, 5, QStringLiteral("2.avi"));
                         // An unreadable first file is only logged; it still gets its button.
                         if (!QFileInfo(path).isReadable()) qDebug() << "Error reading Video file";
                         recordColumn()->insertButton(new VideoActivityButton(path, second));
                         any = true;
                     });
    // `any` is false when no file matched; showRecords then receives the "No Videos Available"
    // text.
    showRecords(any, tr("No Videos Available"));
    QApplication::restoreOverrideCursor();
}

void VideoSelectionWindow::recordChosen(QAbstractButton* button) {
    auto* chosen = qobject_cast<VideoActivityButton*>(button);
    // A button of another type is ignored, and the window stays open.
    if (!chosen) return;
    // Copies: the button may go while the receiver runs.
    const QString videoOne = chosen->videoOne();
    const QString videoTwo = chosen->videoTwo();
    // The choice is marked before the signal is sent and the window is accepted.
    markChoiceMade();
    emit sigVideoSelected(videoOne, videoTwo);
    accept();
}

}  // namespace quarn
