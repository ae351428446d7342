/*
 * Runs the three-column chooser. A subclass's constructor calls loadAndDisplayBikeFrames. A click
 * on a frame refills the sessions through loadSessions, and a click on a session passes it to the
 * subclass's listRecords, which ends with showRecords. Each column is a ButtonSelectionWidget made
 * once, parented to the window and hidden; showInArea swaps columns in and out of their scroll
 * areas, keeping columns and deleting placeholder labels. The frames and sessions behind the
 * buttons live in two vectors that each refill clears, and once markChoiceMade has run, every
 * selection slot returns at once.
 */
#include "shell/client_record_selection_window.h"

#include "core/app/global_data.h"
#include "core/records/bike_frame.h"
#include "core/records/file_name_check.h"
#include "core/records/record_file_walk.h"
#include "core/records/session.h"
#include "shell/bike_frame_button.h"
#include "shell/button_selection_widget.h"
#include "shell/selection_window_parts.h"
#include "shell/session_button.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>

namespace quarn {

namespace {

// The parent of `folder` as an absolute path: "/d/c/f" gives "/d/c".
QString parentFolder(const QString& folder) {
    return QFileInfo(folder).absolutePath();
}

QString folderOf(const KZ::serializable_base& record) {
    return folderOfFile(toQString(record.file_name()));
}

}  // namespace

ClientRecordSelectionWindow::ClientRecordSelectionWindow(const Shape& shape, QWidget* parent)
    : QDialog(parent), shape(shape) {
    setWindowTitle(shape.recordHeading);
    bikeFrameColumn = makeColumn(tr("Bike Frame"), &ClientRecordSelectionWindow::slotBikeFrameSelected);
    sessionColumn = makeColumn(tr("Session"), &ClientRecordSelectionWindow::slotSessionSelected);
    // The third column's buttons come from the subclass; the window only shows this column and
    // routes its clicks to recordChosen.
    recordColumn_ = makeColumn(shape.recordKind, &ClientRecordSelectionWindow::slotRecordSelected);
    selectBikeFrameLabel = makeCentredLabel(tr("Select Bike Frame"));
    selectSessionLabel = makeCentredLabel(tr("Select Session"));
    selectRecordLabel = makeCentredLabel(shape.recordHeading);

    bikeFrameArea = makeSelectionArea(this);
    sessionArea = makeSelectionArea(this);
    recordArea = makeSelectionArea(this);
    // Every area keeps at least 300 pixels of width and the shape's height, so a placeholder label
    // or an empty column holds its place in the grid.
    for (QScrollArea* area : {bikeFrameArea, sessionArea, recordArea}) area->setMinimumSize(300, shape.areaHeight);
    bikeFrameArea->setWidget(bikeFrameColumn);
    // These placeholder labels are deleted by showInArea when something replaces them.
    sessionArea->setWidget(makeCentredLabel(tr("Please select a Bike Frame first")));
    recordArea->setWidget(
        makeCentredLabel(shape.recordHint.isEmpty() ? tr("Please select a Session first") : shape.recordHint));

    // Each heading sits in row 0 with its area below it over rows 1 to 8, and each pair spans two
    // grid columns, so the three columns stand side by side at equal spans.
    gridLayout = new QGridLayout(this);
    gridLayout->addWidget(selectBikeFrameLabel, 0, 0, 1, 2);
    gridLayout->addWidget(bikeFrameArea, 1, 0, 8, 2);
    gridLayout->addWidget(selectSessionLabel, 0, 2, 1, 2);
    gridLayout->addWidget(sessionArea, 1, 2, 8, 2);
    gridLayout->addWidget(selectRecordLabel, 0, 4, 1, 2);
    gridLayout->addWidget(recordArea, 1, 4, 8, 2);
}

ClientRecordSelectionWindow::~ClientRecordSelectionWindow() = default;

ButtonSelectionWidget* ClientRecordSelectionWindow::makeColumn(
    const QString& kind, void (ClientRecordSelectionWindow::*chosen)(QAbstractButton*)) {
    // Parented to the window, so the column is freed with the window even while no area holds it.
    auto* column = new ButtonSelectionWidget(kind, this, false);
    column->hide();  // until an area shows it
    // Every click goes to the given slot, which itself ignores clicks made after the choice.
    connect(column, &ButtonSelectionWidget::sigSelectionMade, this, chosen);
    return column;
}

void ClientRecordSelectionWindow::showInArea(QScrollArea* area, QWidget* widget) {
    // takeWidget leaves the widget to the caller. A column is therefore parented back to the
    // window and hidden until it is shown again, while anything else is a placeholder label and is
    // deleted.
    QWidget* shown = area->takeWidget();
    if (shown == bikeFrameColumn || shown == sessionColumn || shown == recordColumn_) {
        shown->setParent(this);
        shown->hide();
    } else {
        delete shown;
    }
    area->setWidget(widget);
}

void ClientRecordSelectionWindow::loadAndDisplayBikeFrames() {
    bikeFrameColumn->clearButtons();
    bikeFrames.clear();
    const Session* active = GlobalData::instance()->activeSession;
    // folderOf runs only when a session exists, so a missing session and a session without a file
    // both reach the empty-folder branch below.
    const QString sessionFolder = active ? folderOf(*active) : QString();
    if (sessionFolder.isEmpty()) {
        // Without a stored session there is no client folder to walk.
        qDebug() << "Error: loadAndDisplayBikeFrames needs a stored active session";
        // The emptied column is still shown, so the first area never keeps an earlier list.
        showInArea(bikeFrameArea, bikeFrameColumn);
        return;
    }
    // The walk starts two levels above the session's folder: a session in "/d/c/f/s" gives "/d/c".
    const QString clientFolder = parentFolder(parentFolder(sessionFolder));
    UserClient* client = active->client();
    const QString& logName = shape.walkLogName;
    const bool logged = !logName.isEmpty();

    if (logged) {
        qDebug().noquote() << logName + QStringLiteral(" starting dirwalker path: ") + clientFolder;
        qDebug().noquote() << logName + QStringLiteral(" starting dirwalker name: ");
    }
    const FileFilter isBikeFrame = recordFileNamed(QStringLiteral("info.bike"));
    // Logs each regular file it is asked about while logging is on, but the decision is the
    // file-name filter's alone; a file whose type cannot be read only skips the log lines.
    const auto wanted = [&isBikeFrame, &logName, logged](const std::filesystem::directory_entry& entry) {
        std::error_code error;
        if (logged && entry.is_regular_file(error)) {
            qDebug().noquote() << logName + QStringLiteral(" dirwalker path: ") +
                                      QString::fromStdString(entry.path().string());
            qDebug().noquote() << logName + QStringLiteral(" dirwalker name: ") +
                                      QString::fromStdString(entry.path().filename().string());
        }
        return isBikeFrame(entry);
    };
    // Every accepted path is read, even a damaged one, and its button goes in with its damaged
    // row, so it keeps its place in the column.
    forEachFileBelow(clientFolder, wanted, [this, client, logged](const QString& path) {
        if (logged) qDebug() << "Has info.bike";
        auto [record, damage] = readRecord<BikeFrame>(path, client);
        // The button gets the record's pointer, so the record must stay in bikeFrames until the
        // next fill or until releaseChosenBikeFrame takes it out.
        bikeFrameColumn->insertButton(new BikeFrameButton(record.get(), false, this), damage);
        bikeFrames.push_back(std::move(record));
        if (logged && !damage) qDebug() << " Read in info.bike file properly";
    });
    showInArea(bikeFrameArea, bikeFrameColumn);
}

void ClientRecordSelectionWindow::slotBikeFrameSelected(QAbstractButton* button) {
    auto* chosen = qobject_cast<BikeFrameButton*>(button);
    // Ignores anything but a bike frame button, and every click after the choice is made.
    if (!chosen || choiceMade_) return;
    chosenBikeFrame_ = chosen->record();
    // The sessions of another frame hold other records.
    showInArea(recordArea, makeCentredLabel(tr("Please select a Session first")));
    // The record area was reset first, so the record column has already gone back to the window
    // hidden when the subclass empties it and frees its records.
    forgetRecords();
    // loadSessions drops the previous frame's sessions and buttons before reading this frame's.
    loadSessions(chosenBikeFrame_);
}

void ClientRecordSelectionWindow::loadSessions(BikeFrame* bikeFrame) {
    sessionColumn->clearButtons();
    sessions.clear();
    // The session column is already empty, so a null frame leaves it empty and changes nothing the
    // areas show.
    if (!bikeFrame) {
        qDebug() << "Error: loadSessions needs a non-null bikeFrame pointer";
        return;
    }
    // Each session file in the frame's folder is read into a Session built with two null
    // arguments; a damaged file keeps a row, as frames do.
    forEachRecordFile(folderOf(*bikeFrame), QStringLiteral("info.session"), [this](const QString& path) {
        auto [record, damage] = readRecord<Session>(path, nullptr, nullptr);
        sessionColumn->insertButton(new SessionButton(record.get(), false), damage);
        sessions.push_back(std::move(record));
    });
    if (!sessions.empty()) {
        showInArea(sessionArea, sessionColumn);
        return;
    }
    const QString none = shape.noSessionsText.isEmpty() ? tr("No Sessions Available") : shape.noSessionsText;
    // With noSessionsInRecordArea, the message replaces the record area and the session area keeps
    // its widget; otherwise the message replaces the session area.
    showInArea(shape.noSessionsInRecordArea ? recordArea : sessionArea, makeCentredLabel(none));
}

void ClientRecordSelectionWindow::slotSessionSelected(QAbstractButton* button) {
    auto* chosen = qobject_cast<SessionButton*>(button);
    if (!chosen || choiceMade_) return;
    // The subclass fills the record column and shows it through showRecords.
    listRecords(chosen->record());
}

void ClientRecordSelectionWindow::showRecords(bool any, const QString& noneText) {
    // The cast gives both branches one type; showInArea later keeps the column but deletes the
    // label.
    showInArea(recordArea, any ? static_cast<QWidget*>(recordColumn_) : makeCentredLabel(noneText));
}

void ClientRecordSelectionWindow::slotRecordSelected(QAbstractButton* button) {
    // What a third-column click means is the subclass's choice, and no click counts after the
    // choice is made.
    if (!choiceMade_) recordChosen(button);
}

BikeFrame* ClientRecordSelectionWindow::releaseChosenBikeFrame() {
    // Null when the chosen frame is not among the current frames, for example when none has been
    // chosen; otherwise the caller owns it and bikeFrames no longer does.
    return release(bikeFrames, chosenBikeFrame_);
}

}  // namespace quarn
