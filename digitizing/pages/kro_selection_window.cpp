/*
 * Lists the Kro activity records found under a session's folder as buttons and hands the chosen
 * one out together with a bike frame. loadKroActivities reads every .kro file below the folder of
 * the given session's file, using the active session's bike frame. It keeps each record in
 * kroActivities, while the record's button holds a plain pointer to it. recordChosen takes the
 * chosen record out of that list, emits it with sigKroActivitySelected and closes the window.
 */
#include "digitizing/pages/kro_selection_window.h"

#include "core/app/global_data.h"
#include "core/records/activity_kro_data.h"
#include "core/records/file_name_check.h"
#include "core/records/record_file_walk.h"
#include "core/records/session.h"
#include "digitizing/pages/kro_activity_button.h"
#include "shell/button_selection_widget.h"

#include <QApplication>

namespace quarn {

namespace {

ClientRecordSelectionWindow::Shape kroShape() {
    ClientRecordSelectionWindow::Shape shape;
    shape.recordKind = KroSelectionWindow::tr("Kro Activity");
    shape.recordHeading = KroSelectionWindow::tr("Select Kro Activity");
    shape.areaHeight = 200;
    shape.walkLogName = QStringLiteral("KroSelectionWindow::loadAndDisplayBikeFrames");
    return shape;
}

}  // namespace

KroSelectionWindow::KroSelectionWindow(QWidget* parent) : ClientRecordSelectionWindow(kroShape(), parent) {
    loadAndDisplayBikeFrames();
}

KroSelectionWindow::~KroSelectionWindow() = default;

void KroSelectionWindow::forgetRecords() {
    // The buttons are cleared first because they point into the records cleared next.
    recordColumn()->clearButtons();
    kroActivities.clear();
}

void KroSelectionWindow::loadKroActivities(Session* session) {
    forgetRecords();
    // A null session leaves the list empty.
    if (!session) {
        qDebug() << "Error: loadKroActivities needs a non-null Session pointer";
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Session* active = GlobalData::instance()->activeSession;
    // With no active session, the records are read with a null frame.
    BikeFrame* activeFrame = active ? active->bikeFrame() : nullptr;
    const QString sessionFolder = folderOfFile(toQString(session->file_name()));
    forEachFileBelow(sessionFolder, recordFilesEndingIn(QStringLiteral(".kro")),
                     [this, activeFrame](const QString& path) {
                         auto [record, damage] = readRecord<ActivityKroData>(path, activeFrame);
                         // The button gets the plain pointer before the record moves into the list
                         // that owns it.
                         recordColumn()->insertButton(new KroActivityButton(record.get(), false), damage);
                         kroActivities.push_back(std::move(record));
                     });
    showRecords(!kroActivities.empty(), tr("No Kro Activities Available"));
    QApplication::restoreOverrideCursor();
}

void KroSelectionWindow::recordChosen(QAbstractButton* button) {
    auto* chosen = qobject_cast<KroActivityButton*>(button);
    // Buttons of any other type are ignored.
    if (!chosen) return;
    // Out of the lists first, so the window never frees what it handed over.
    ActivityKroData* kroData = release(kroActivities, chosen->record());
    BikeFrame* bikeFrame = releaseChosenBikeFrame();
    markChoiceMade();
    emit sigKroActivitySelected(kroData, bikeFrame);
    close();
}

}  // namespace quarn
