/*
 * Fills three button columns in turn from record files found on disk. The first holds the bike
 * frames below the client folder, which lies two levels above the active session's folder. The
 * second holds the sessions of the chosen frame, and the third the Kro activities below the chosen
 * session. Each column's records live in a vector of owning pointers that is emptied, together
 * with the column's buttons, before the column is filled again. Scroll areas switch between a
 * column and a placeholder label through showInArea. Choosing an activity releases it and the
 * chosen frame from those vectors, emits them and closes the window.
 */
#include "digitizing/kro_selection_window.h"

#include "core/app/global_data.h"
#include "core/records/activity_kro_data.h"
#include "core/records/bike_frame.h"
#include "core/records/file_name_check.h"
#include "core/records/record_file_walk.h"
#include "core/records/record_io.h"
#include "core/records/session.h"
#include "digitizing/kro_activity_button.h"
#include "shell/bike_frame_button.h"
#include "shell/button_selection_widget.h"
#include "shell/selection_window_parts.h"
#include "shell/session_button.h"

#include <QApplication>
#include <QDebug>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>

#include <algorithm>

namespace quarn {

namespace {

// Prefix of the log lines written while walking for bike frames.
const char* const kBikeFrameWalk = "KroSelectionWindow::loadAndDisplayBikeFrames";

// The parent of a folder path: "/a/b/c" gives "/a/b".
QString parentFolder(const QString& folder) {
    return QFileInfo(folder).absolutePath();
}

QString folderOf(const KZ::serializable_base& record) {
    return folderOfFile(toQString(record.file_name()));
}

// A Kro activity file: a name ending in ".kro" in any letter case.
bool isKroFile(const std::filesystem::directory_entry& entry) {
    const QString name = QString::fromStdString(entry.path().filename().string());
    // Longer than 4, so a file named just ".kro" is not taken.
    return name.size() > 4 && name.endsWith(QLatin1String(".kro"), Qt::CaseInsensitive);
}

// Reads a new record from `path`; null after logging `failure` and the path.
template <class Record, class... Args>
std::unique_ptr<Record> readRecord(const QString& path, const char* failure, Args... args) {
    // The extra arguments are passed to the record's constructor before its file name is set and
    // the file is read.
    auto record = std::make_unique<Record>(args...);
    record->set_file_name(toString8(path));
    if (record->read_file().is_okay()) return record;
    qDebug().noquote() << failure + path;
    return nullptr;
}

// Takes `record` out of `owned`, handing it to the caller.
template <class Record>
Record* release(std::vector<std::unique_ptr<Record>>& owned, Record* record) {
    // Matched by raw pointer; a record not held here gives null and leaves `owned` unchanged.
    const auto found = std::find_if(owned.begin(), owned.end(), [record](const auto& r) { return r.get() == record; });
    if (found == owned.end()) return nullptr;
    // Released before erase, so erasing the slot does not delete the record the caller now holds.
    Record* released = found->release();
    owned.erase(found);
    return released;
}

}  // namespace

KroSelectionWindow::KroSelectionWindow(QWidget* parent) : QDialog(parent) {
    buildUi();
}

KroSelectionWindow::~KroSelectionWindow() = default;

ButtonSelectionWidget* KroSelectionWindow::makeColumn(const QString& kind,
                                                      void (KroSelectionWindow::*chosen)(QAbstractButton*)) {
    auto* column = new ButtonSelectionWidget(kind, this, false);
    column->hide();  // until an area shows it
    connect(column, &ButtonSelectionWidget::sigSelectionMade, this, chosen);
    return column;
}

void KroSelectionWindow::buildUi() {
    bikeFrameColumn = makeColumn(tr("Bike Frame"), &KroSelectionWindow::slotBikeFrameSelected);
    sessionColumn = makeColumn(tr("Session"), &KroSelectionWindow::slotSessionSelected);
    kroColumn = makeColumn(tr("Kro Activity"), &KroSelectionWindow::slotKroActivitySelected);
    selectBikeFrameLabel = makeCentredLabel(tr("Select Bike Frame"));
    selectSessionLabel = makeCentredLabel(tr("Select Session"));
    selectKroLabel = makeCentredLabel(tr("Select Kro Activity"));

    bikeFrameArea = makeSelectionArea(this);
    sessionArea = makeSelectionArea(this);
    kroArea = makeSelectionArea(this);
    for (QScrollArea* area : {bikeFrameArea, sessionArea, kroArea}) area->setMinimumSize(300, 200);
    bikeFrameArea->setWidget(bikeFrameColumn);
    // Placeholder labels; showInArea deletes them when something replaces them.
    sessionArea->setWidget(makeCentredLabel(tr("Please select a Bike Frame first")));
    kroArea->setWidget(makeCentredLabel(tr("Please select a Session first")));

    gridLayout = new QGridLayout(this);
    gridLayout->addWidget(selectBikeFrameLabel, 0, 0, 1, 2);
    gridLayout->addWidget(bikeFrameArea, 1, 0, 8, 2);
    gridLayout->addWidget(selectSessionLabel, 0, 2, 1, 2);
    gridLayout->addWidget(sessionArea, 1, 2, 8, 2);
    gridLayout->addWidget(selectKroLabel, 0, 4, 1, 2);
    gridLayout->addWidget(kroArea, 1, 4, 8, 2);

    // The frames are listed as soon as the window is built; sessions and activities wait for a
    // choice.
    loadAndDisplayBikeFrames();
}

void KroSelectionWindow::showInArea(QScrollArea* area, QWidget* widget) {
    // takeWidget hands the shown widget back without deleting it.
    QWidget* shown = area->takeWidget();
    if (shown == bikeFrameColumn || shown == sessionColumn || shown == kroColumn) {
        // A column is reparented to the window, so it survives while out of its area and is
        // deleted with the window.
        shown->setParent(this);
        shown->hide();
    } else {
        delete shown;
    }
    // The area takes ownership of `widget`.
    area->setWidget(widget);
}

void KroSelectionWindow::loadAndDisplayBikeFrames() {
    // Buttons go before the records they point at, so no button is left holding a freed record.
    bikeFrameColumn->clearButtons();
    bikeFrames.clear();
    const Session* active = GlobalData::instance()->activeSession;
    const QString sessionFolder = active ? folderOf(*active) : QString();
    if (sessionFolder.isEmpty()) {
        // Without a stored session there is no client folder to walk.
        qDebug() << "Error: loadAndDisplayBikeFrames needs a stored active session";
        showInArea(bikeFrameArea, bikeFrameColumn);
        return;
    }
    // Two levels up from the session folder: "/c/f/s" gives "/c".
    const QString clientFolder = parentFolder(parentFolder(sessionFolder));
    UserClient* client = active->client();

    qDebug().noquote() << kBikeFrameWalk + QStringLiteral(" starting dirwalker path: ") + clientFolder;
    qDebug().noquote() << kBikeFrameWalk + QStringLiteral(" starting dirwalker name: ");
    const FileFilter isBikeFrame = recordFileNamed(QStringLiteral("info.bike"));
    // Logs each regular file met during the walk, then applies the info.bike test; the error_code
    // form of is_regular_file does not throw.
    const auto logged = [&isBikeFrame](const std::filesystem::directory_entry& entry) {
        std::error_code error;
        if (entry.is_regular_file(error)) {
            qDebug().noquote() << kBikeFrameWalk + QStringLiteral(" dirwalker path: ") +
                                      QString::fromStdString(entry.path().string());
            qDebug().noquote() << kBikeFrameWalk + QStringLiteral(" dirwalker name: ") +
                                      QString::fromStdString(entry.path().filename().string());
        }
        return isBikeFrame(entry);
    };
    // Called for each matching file; an unreadable one is logged and skipped.
    forEachFileBelow(clientFolder, logged, [this, client](const QString& path) {
        qDebug() << "Has info.bike";
        auto record = readRecord<BikeFrame>(path, "Error reading in bike frame from file: ", client);
        if (!record) return;
        // The button keeps record.get(), which stays the same pointer after the record moves into
        // the vector.
        bikeFrameColumn->insertButton(new BikeFrameButton(record.get(), false, this));
        bikeFrames.push_back(std::move(record));
        qDebug() << " Read in info.bike file properly";
    });
    showInArea(bikeFrameArea, bikeFrameColumn);
}

void KroSelectionWindow::slotBikeFrameSelected(QAbstractButton* button) {
    auto* chosen = qobject_cast<BikeFrameButton*>(button);
    // Ignores a button of another type and any click after the hand-over.
    if (!chosen || handedOver) return;
    chosenBikeFrame = chosen->record();
    loadSessions(chosenBikeFrame);
    // The sessions of another frame hold other activities.
    showInArea(kroArea, makeCentredLabel(tr("Please select a Session first")));
    // Activities of the previous session are freed after their buttons.
    kroColumn->clearButtons();
    kroActivities.clear();
}

void KroSelectionWindow::loadSessions(BikeFrame* bikeFrame) {
    sessionColumn->clearButtons();
    sessions.clear();
    // The column stays emptied and the area keeps what it showed.
    if (!bikeFrame) {
        qDebug() << "Error: loadSessions needs a non-null bikeFrame pointer";
        return;
    }
    forEachRecordFile(folderOf(*bikeFrame), QStringLiteral("info.session"), [this](const QString& path) {
        // Sessions are read with both constructor arguments passed as null.
        auto record = readRecord<Session>(path, "Error reading in session from file: ", nullptr, nullptr);
        if (!record) return;
        sessionColumn->insertButton(new SessionButton(record.get(), false));
        sessions.push_back(std::move(record));
    });
    // An empty result shows a placeholder instead of the empty column.
    if (sessions.empty()) {
        showInArea(sessionArea, makeCentredLabel(tr("No Sessions Available")));
    } else {
        showInArea(sessionArea, sessionColumn);
    }
}

void KroSelectionWindow::slotSessionSelected(QAbstractButton* button) {
    auto* chosen = qobject_cast<SessionButton*>(button);
    if (!chosen || handedOver) return;
    loadKroActivities(chosen->record());
}

void KroSelectionWindow::loadKroActivities(Session* session) {
    kroColumn->clearButtons();
    kroActivities.clear();
    if (!session) {
        qDebug() << "Error: loadKroActivities needs a non-null Session pointer";
        return;
    }
    // Every path after this reaches restoreOverrideCursor, which must stay paired with it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Session* active = GlobalData::instance()->activeSession;
    // Activities are read with the active session's bike frame, not the frame chosen in the first
    // column; this is null when there is no active session.
    BikeFrame* activeFrame = active ? active->bikeFrame() : nullptr;
    // Searches the whole tree below the session folder for .kro files.
    forEachFileBelow(folderOf(*session), isKroFile, [this, activeFrame](const QString& path) {
        auto record = readRecord<ActivityKroData>(path, "Error reading in Kro from file: ", activeFrame);
        if (!record) return;
        kroColumn->insertButton(new KroActivityButton(record.get(), false));
        kroActivities.push_back(std::move(record));
    });
    if (kroActivities.empty()) {
        showInArea(kroArea, makeCentredLabel(tr("No Kro Activities Available")));
    } else {
        showInArea(kroArea, kroColumn);
    }
    QApplication::restoreOverrideCursor();
}

void KroSelectionWindow::slotKroActivitySelected(QAbstractButton* button) {
    auto* chosen = qobject_cast<KroActivityButton*>(button);
    if (!chosen || handedOver) return;
    // Out of the lists first, so the window never frees what it handed over.
    ActivityKroData* kroData = release(kroActivities, chosen->record());
    BikeFrame* bikeFrame = release(bikeFrames, chosenBikeFrame);
    // Set before the emit, so a click reached while the signal is handled is ignored.
    handedOver = true;
    emit sigKroActivitySelected(kroData, bikeFrame);
    // The window stays alive until its creator deletes it; the released records are no longer in
    // its vectors.
    close();
}

}  // namespace quarn
