/*
 * Shows at most one fit-summary button, built from a session's post-session notes, in the base
 * picker's third column, and turns a click on it into sigSummarySelected before the window closes.
 * The base class drives the columns and calls listRecords, which forwards here; forgetRecords
 * empties the column before each refill.
 */
#include "reports/pages/summary_selection_window.h"

#include "core/records/session.h"
#include "reports/pages/summary_button.h"
#include "shell/button_selection_widget.h"

namespace quarn {

namespace {

ClientRecordSelectionWindow::Shape summaryShape() {
    ClientRecordSelectionWindow::Shape shape;
    shape.recordKind = SummarySelectionWindow::tr("Fit Summary");
    shape.recordHeading = SummarySelectionWindow::tr("Select Summary");
    shape.areaHeight = 400;
    return shape;
}

}  // namespace

SummarySelectionWindow::SummarySelectionWindow(QWidget* parent)
    : ClientRecordSelectionWindow(summaryShape(), parent) {
    loadAndDisplayBikeFrames();
}

SummarySelectionWindow::~SummarySelectionWindow() = default;

void SummarySelectionWindow::forgetRecords() {
    recordColumn()->clearButtons();
}

// A null session is treated like one with empty notes.
void SummarySelectionWindow::loadAndDisplaySummary(Session* session) {
    forgetRecords();
    const QString notes = session ? session->postSessionNotes : QString();
    if (!notes.isEmpty()) {
        qDebug() << "SummarySelectionWindow::loadAndDisplaySummary"
                 << " post session notes: " << notes;
        recordColumn()->insertButton(new SummaryButton(notes));
    }
    // With no notes no button is inserted, so showRecords gets false and shows the no-summary text
    // instead.
    showRecords(!notes.isEmpty(), tr("No Summary For This Session"));
}

void SummarySelectionWindow::recordChosen(QAbstractButton* button) {
    auto* chosen = qobject_cast<SummaryButton*>(button);
    // Any button that is not a SummaryButton is ignored and the window stays open.
    if (!chosen) return;
    markChoiceMade();
    emit sigSummarySelected(chosen->summaryText());
    close();
}

}  // namespace quarn
