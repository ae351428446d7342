/*
 * This is the session's Kro page: a panel of part buttons with check boxes, the live bike drawing,
 * notes and a component editor. Each part slot describes its part as a Part value (view extent,
 * grid step, items, lists to empty on failure, status texts), and capturePart runs one probe
 * activation over its items, writing the accepted points straight into kroData's bike point lists.
 * Start runs every checked part in a fixed order until abortRequested is set. Show Values derives
 * the geometry and opens the comparison dialog, which can hand back a reference record that this
 * page then owns. Load replaces kroData, Save writes a .kro file into the session folder, and
 * dirtyBit decides whether Save is offered and whether replacing the data needs confirmation.
 */
#include "digitizing/pages/activity_kro_widget.h"

#include "core/app/display_profile.h"
#include "core/app/global_data.h"
#include "core/records/activity_kro_data.h"
#include "core/records/bike_frame.h"
#include "core/records/file_name_check.h"
#include "core/records/fixed_file_name.h"
#include "core/records/record_file_state.h"
#include "core/records/record_io.h"
#include "core/records/session.h"
#include "digitizing/pages/activity_kro_compare.h"
#include "digitizing/pages/bike_component_widget.h"
#include "digitizing/pages/kro_grid_bike_drawing.h"
#include "digitizing/pages/kro_selection_window.h"
#include "foundation/constants.h"
#include "foundation/curves.h"
#include "platform/clock.h"
#include "platform/gui/keyboard_walk.h"
#include "platform/gui/message_box.h"
#include "shell/invalid_file_name_box.h"
#include "shell/damaged_file_notice.h"
#include "shell/save_dialog.h"
#include "shell/unsaved_data_question.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include <cmath>
#include <memory>

namespace quarn {
namespace {

// Part extents and grid steps are written in these units, so the values reach activateProbe in
// metres.
constexpr double cm = KZ::metresPerCentimetre;
constexpr double mm = KZ::metresPerMillimetre;

// Null when there is no active session; the record and the component editor are then built without
// a frame.
BikeFrame* activeBikeFrame() {
    const Session* session = GlobalData::instance()->activeSession;
    return session ? session->bikeFrame() : nullptr;
}

// Time-trial and triathlon frames carry arm pads.
bool hasArmpads(const BikeFrame* frame) {
    // A null frame gives false, so a page without a session has no arm pads.
    return frame && (frame->frameClass() == 1 || frame->frameClass() == 3);
}

// The folder the active session's record lives in; empty without one.
QString sessionFolder() {
    const Session* session = GlobalData::instance()->activeSession;
    return session ? folderOfFile(toQString(session->file_name())) : QString();
}

}  // namespace

// drawing must be set before any base method runs, because the base dereferences it. kroData is
// built on the active session's frame.
ActivityKroWidget::ActivityKroWidget(KroProbe& probe, QWidget* parent) : ActivityKroParentWidget(probe, parent) {
    activityTitle = tr("Kro Activity");
    BikeFrame* frame = activeBikeFrame();
    kroData = new ActivityKroData(frame);
    auto* bikeDrawing = new KroGridBikeDrawing(kroData, this);
    drawing = bikeDrawing;

    const DisplayProfile* display = DisplayProfile::instance();
    const bool withArmpads = hasArmpads(frame);
    buildPartsPanel(withArmpads);

    notesLabel = new QLabel(tr("Current Kro Notes:"), this);
    notesLabel->setAlignment(Qt::AlignLeft);
    notesLabel->setFont(display->boldFontMedium);
    notesEdit = new QTextEdit(this);
    notesEdit->setAccessibleName(tr("Current Kro Notes"));

    saveButton = new QPushButton(tr("Save"), this);
    showValuesButton = new QPushButton(tr("Show Values"), this);
    loadButton = new QPushButton(tr("Load"), this);
    startButton = new QPushButton(tr("Start"), this);
    for (QPushButton* button : {saveButton, showValuesButton, loadButton, startButton}) {
        button->setFont(display->fontNormal);
    }

    for (QPushButton* button :
         {startButton, allPartsButton, showValuesButton, saveButton, loadButton, bikePlaneButton, wheelsButton,
          bottomBracketButton, handlebarButton, saddleButton, headtubeButton, gripsButton}) {
        captureDisabledButtons->addButton(button);
    }
    // Without arm pads the armpads button never joins the group, so enableButtonsAfterCapture does
    // not switch it back on after buildPartsPanel disabled it.
    if (withArmpads) captureDisabledButtons->addButton(armpadsButton);

    // Set once: a tracker connected later leaves this text until the first capture.
    drawing->setStatusText(GlobalData::instance()->tracker.isConnected() ? tr("Click a button on the left when ready")
                                                                         : tr("3D tracker not connected"));

    componentEditor = new BikeComponentWidget(nullptr, frame, true, this);

    // Grid columns: parts in 0–4, the drawing in 5–22, and notes, editor and buttons in 23–32.
    pageLayout->addLayout(partsLayout, 0, 0, 18, 5);
    pageLayout->addWidget(drawing, 0, 5, 18, 18);
    pageLayout->addWidget(notesLabel, 0, 23, 1, 10);
    pageLayout->addWidget(notesEdit, 1, 23, 4, 10);
    pageLayout->addWidget(componentEditor, 5, 23, 10, 10);
    pageLayout->addWidget(stopButton, 15, 23, 1, 5, Qt::AlignBottom);
    pageLayout->addWidget(startButton, 15, 28, 1, 5, Qt::AlignBottom);
    pageLayout->addWidget(showValuesButton, 16, 23, 1, 10, Qt::AlignBottom);
    pageLayout->addWidget(loadButton, 17, 23, 1, 5, Qt::AlignBottom);
    pageLayout->addWidget(saveButton, 17, 28, 1, 5, Qt::AlignBottom);

    connect(saveButton, &QPushButton::clicked, this, &ActivityKroWidget::slotSaveClicked);
    connect(showValuesButton, &QPushButton::clicked, this, &ActivityKroWidget::slotCompareClicked);
    connect(loadButton, &QPushButton::clicked, this, &ActivityKroWidget::slotLoadClicked);
    // Edits to the notes or components count as unsaved work, just like an accepted item.
    connect(notesEdit, &QTextEdit::textChanged, this, &ActivityKroWidget::slotSetDirtyBit);
    connect(componentEditor, &BikeComponentWidget::valueChanged, this, &ActivityKroWidget::slotSetDirtyBit);
    connect(startButton, &QPushButton::clicked, this, &ActivityKroWidget::slotKroAllCheckedParts);
    connect(allPartsButton, &QPushButton::clicked, this, &ActivityKroWidget::slotKroAllCheckedParts);
    connect(bikePlaneButton, &QPushButton::clicked, this, &ActivityKroWidget::slotKroFramePlane);
    connect(wheelsButton, &QPushButton::clicked, this, &ActivityKroWidget::slotKroWheels);
    connect(bottomBracketButton, &QPushButton::clicked, this, &ActivityKroWidget::slotKroBottomBracket);
    connect(handlebarButton, &QPushButton::clicked, this, &ActivityKroWidget::slotKroHandleBarCenter);
    connect(headtubeButton, &QPushButton::clicked, this, &ActivityKroWidget::slotKroHeadtube);
    connect(saddleButton, &QPushButton::clicked, this, &ActivityKroWidget::slotKroSaddle);
    connect(gripsButton, &QPushButton::clicked, this, &ActivityKroWidget::slotKroGrips);
    connect(armpadsButton, &QPushButton::clicked, this, &ActivityKroWidget::slotKroArmpads);

    // Leaves Stop disabled and the actions enabled before the first capture; Save stays off until
    // something changes.
    enableButtonsAfterCapture();
    saveButton->setEnabled(false);
    platform::orderTabsByLayout(*this);
}

// oldKroData may be the same object as kroData, and the check avoids deleting it twice. The
// session's frame used by kroData is not deleted here.
ActivityKroWidget::~ActivityKroWidget() {
    delete kroData;
    if (oldKroData != kroData) delete oldKroData;
    delete oldBikeFrame;
}

// rows holds the addresses of the member pointers, so one loop creates and places each button and
// check box. names is indexed by row - 1, so rows and names must keep the same order and length.
// Every box starts checked; the arm pads row then follows withArmpads.
void ActivityKroWidget::buildPartsPanel(bool withArmpads) {
    const QFont& font = DisplayProfile::instance()->fontNormal;
    partsLayout = new QGridLayout;
    allPartsButton = new QPushButton(tr("Kro all checked parts"), this);
    allPartsButton->setFont(font);
    partsLayout->addWidget(allPartsButton, 0, 0, 1, 5, Qt::AlignTop);

    const std::pair<QPushButton**, QCheckBox**> rows[] = {
        {&bikePlaneButton, &bikePlaneCheck},
        {&wheelsButton, &wheelsCheck},
        {&bottomBracketButton, &bottomBracketCheck},
        {&handlebarButton, &handlebarCheck},
        {&headtubeButton, &headtubeCheck},
        {&saddleButton, &saddleCheck},
        {&gripsButton, &gripsCheck},
        {&armpadsButton, &armpadsCheck},
    };
    const QString names[] = {tr("Bike Plane"), tr("Wheels / Horizon"), tr("Bottom Bracket"), tr("Handlebar Center"),
                             tr("Headtube"),   tr("Saddle"),           tr("Grips"),          tr("Armpads")};
    int row = 1;
    for (const auto& [button, check] : rows) {
        *button = new QPushButton(names[row - 1], this);
        (*button)->setFont(font);
        *check = new QCheckBox(this);
        // The box shows no text of its own: readers name it after its part.
        (*check)->setAccessibleName(tr("Kro %1 in a run").arg(names[row - 1]));
        (*check)->setChecked(true);
        partsLayout->addWidget(*check, row, 0, Qt::AlignTop);
        partsLayout->addWidget(*button, row, 1, 1, 4, Qt::AlignTop);
        ++row;
    }
    // The bike plane is part of every Start run.
    bikePlaneCheck->setEnabled(false);
    // Without arm pads, the box is unchecked as well as disabled, so a Start run skips that part.
    armpadsCheck->setChecked(withArmpads);
    armpadsCheck->setEnabled(withArmpads);
    armpadsButton->setEnabled(withArmpads);
}

// The derivation's return value is ignored here; slotCompareClicked checks it.
void ActivityKroWidget::computeResults() {
    kroData->geometry().DeriveGeometryFromData(kroData->bikePoints);
}

// Widgets to record; updateUiFromData copies in the other direction.
void ActivityKroWidget::updateDataFromUi() {
    kroData->notes = notesEdit->toPlainText();
    componentEditor->updateDataFromUi(kroData->components);
}

void ActivityKroWidget::updateUiFromData() {
    notesEdit->setPlainText(kroData->notes);
    componentEditor->updateUiFromData(kroData->components);
}

// The label is reset because markSaved changes it to "Saved".
void ActivityKroWidget::slotSetDirtyBit() {
    dirtyBit = true;
    saveButton->setEnabled(true);
    saveButton->setText(tr("Save"));
}

void ActivityKroWidget::slotProfileChanged() {}

void ActivityKroWidget::markSaved() {
    dirtyBit = false;
    saveButton->setEnabled(false);
    saveButton->setText(tr("Saved"));
}

// True when nothing is unsaved or when the fitter agrees to discard it.
bool ActivityKroWidget::mayReplaceUnsavedWork() {
    return !dirtyBit || askDiscardUnsavedData(this, {activityTitle});
}

// One activation covers all items of the part, and the live view restarts between items. Each item
// writes straight into its kroData list, which collectPoints empties first. When item i fails, the
// lists in emptiedOnFailure[i] are emptied and failure[i] becomes the status. A failed activation
// skips standbyProbe, because the probe never became active.
bool ActivityKroWidget::capturePart(const Part& part) {
    if (!activateProbe(part.viewExtent, part.gridStep)) {
        drawing->setStatusText(tr("Error activating Kro"));
        platform::sleepMs(pauseMs);
        return false;
    }
    for (std::size_t i = 0; i < part.items.size(); ++i) {
        const Item& item = part.items[i];
        if (i > 0) {
            drawing->endCapture();
            drawing->beginCapture();
        }
        auto& points = kroData->bikePoints.list(static_cast<BikePoints::List>(item.list));
        if (!collectPoints(tr(item.prompt), points, item.minPoints, item.spacingMm, item.trace, item.rotated)) {
            // The fitter did not refuse what was accepted before a lost tracker:
            // it stays, and the status goes on naming the lost tracker.
            if (trackerLost) {
                // Nothing is emptied here, so items accepted earlier stay and standbyProbe leaves
                // the lost-tracker status visible.
                standbyProbe();
                return false;
            }
            for (int list : part.emptiedOnFailure[i])
                kroData->bikePoints.list(static_cast<BikePoints::List>(list)).clear();
            standbyProbe();
            drawing->setStatusText(tr(part.failure[i]));
            return false;
        }
    }
    standbyProbe();
    drawing->setStatusText(tr(part.success));
    return true;
}

// Three spot items, each needing at least 5 points within 5 mm. A failure at any of them empties
// all three lists, so the plane is never left partly captured.
void ActivityKroWidget::slotKroFramePlane() {
    const int lists[] = {BikePoints::steerer, BikePoints::seatPoint, BikePoints::framePoint};
    const std::vector<int> all(std::begin(lists), std::end(lists));
    capturePart({6 * cm,
                 5 * mm,
                 {{QT_TR_NOOP("the bolt on the top cap"), BikePoints::steerer, 5, 5, false, false},
                  {QT_TR_NOOP("a centerpoint on the seatpost"), BikePoints::seatPoint, 5, 5, false, false},
                  {QT_TR_NOOP("one of the bottle cage bolts"), BikePoints::framePoint, 5, 5, false, false}},
                 {all, all, all},
                 QT_TR_NOOP("Bike Plane successfully Kroned"),
                 {QT_TR_NOOP("Bike Plane not Kroned"), QT_TR_NOOP("Bike Plane not Kroned"),
                  QT_TR_NOOP("Bike Plane not Kroned")}});
}

// Both wheels are traced with spacing 0, and either failure empties both lists. The centres are
// logged only after a full capture.
void ActivityKroWidget::slotKroWheels() {
    const std::vector<int> both = {BikePoints::frontWheel, BikePoints::rearWheel};
    const bool captured = capturePart({150 * cm,
                                       10 * cm,
                                       {{QT_TR_NOOP("the front wheel"), BikePoints::frontWheel, 5, 0, true, false},
                                        {QT_TR_NOOP("the rear wheel"), BikePoints::rearWheel, 5, 0, true, false}},
                                       {both, both},
                                       QT_TR_NOOP("Wheels successfully Kroned"),
                                       {QT_TR_NOOP("Wheels not Kroned"), QT_TR_NOOP("Wheels not Kroned")}});
    if (captured) logWheelCentres();
}

// A traced item needing at least 10 points spaced 1 mm apart; on failure only its own list is
// emptied.
void ActivityKroWidget::slotKroBottomBracket() {
    capturePart({40 * cm,
                 1 * cm,
                 {{QT_TR_NOOP("the bottom bracket"), BikePoints::bottomBracket, 10, 1, true, false}},
                 {{BikePoints::bottomBracket}},
                 QT_TR_NOOP("Bottom Bracket successfully Kroned"),
                 {QT_TR_NOOP("Bottom Bracket not Kroned")}});
}

void ActivityKroWidget::slotKroHandleBarCenter() {
    capturePart({10 * cm,
                 5 * mm,
                 {{QT_TR_NOOP("the handlebar"), BikePoints::handlebar, 10, 1, true, false}},
                 {{BikePoints::handlebar}},
                 QT_TR_NOOP("Handlebar successfully Kroned"),
                 {QT_TR_NOOP("Handlebar not Kroned")}});
}

void ActivityKroWidget::slotKroHeadtube() {
    // A failed bottom also drops the top: the head tube is only known from both.
    const std::vector<int> both = {BikePoints::headTubeTop, BikePoints::headTubeBottom};
    // The top is traced with the rotated live view; the bottom is a single spot needing 5 points
    // within 5 mm.
    capturePart(
        {50 * cm,
         5 * mm,
         {{QT_TR_NOOP("the top of the headtube"), BikePoints::headTubeTop, 10, 1, true, true},
          {QT_TR_NOOP("a midpoint on the bottom of the headtube"), BikePoints::headTubeBottom, 5, 5, false, false}},
         {both, both},
         QT_TR_NOOP("Headtube successfully Kroned"),
         {QT_TR_NOOP("Headtube not Kroned"), QT_TR_NOOP("Headtube not Kroned")}});
}

void ActivityKroWidget::slotKroSaddle() {
    // The saddle contour needs at least 50 traced points.
    capturePart({130 * cm,
                 5 * cm,
                 {{QT_TR_NOOP("the saddle contour"), BikePoints::saddle, 50, 1, true, false}},
                 {{BikePoints::saddle}},
                 QT_TR_NOOP("Saddle successfully Kroned"),
                 {QT_TR_NOOP("Saddle not Kroned")}});
}

void ActivityKroWidget::slotKroGrips() {
    // Each grip empties only its own contour on failure, so a right grip accepted before a failed
    // left grip is kept, and the status then names the left grip.
    capturePart({30 * cm,
                 1 * cm,
                 {{QT_TR_NOOP("the right grip"), BikePoints::gripContour1, 30, 1, true, false},
                  {QT_TR_NOOP("the left grip"), BikePoints::gripContour2, 30, 1, true, false}},
                 {{BikePoints::gripContour1}, {BikePoints::gripContour2}},
                 QT_TR_NOOP("Grips successfully Kroned"),
                 {QT_TR_NOOP("Grips not Kroned"), QT_TR_NOOP("Left Grip not Kroned")}});
}

void ActivityKroWidget::slotKroArmpads() {
    // Arranged like the grips, but both failure texts are the same.
    capturePart({30 * cm,
                 1 * cm,
                 {{QT_TR_NOOP("the right armpad"), BikePoints::aeroPadContour1, 30, 1, true, false},
                  {QT_TR_NOOP("the left armpad"), BikePoints::aeroPadContour2, 30, 1, true, false}},
                 {{BikePoints::aeroPadContour1}, {BikePoints::aeroPadContour2}},
                 QT_TR_NOOP("Armpads successfully Kroned"),
                 {QT_TR_NOOP("Armpads not Kroned"), QT_TR_NOOP("Armpads not Kroned")}});
}

// Only writes to the log and changes no data. A wheel with 10 or fewer points keeps invalidPoint
// as its centre, which the second loop logs as well. The direction from rear to front is flattened
// onto the x–y plane and compared with the tracker's axis1. Its sign is flipped when dx and dy
// have the same sign: for example, a front at (1, 1) and a rear at (0, 0) give a negative angle,
// which is logged as "low". Dividing by radiansPerDegree gives degrees.
void ActivityKroWidget::logWheelCentres() {
    XYZ::vector3 centres[2] = {XYZ::invalidPoint, XYZ::invalidPoint};
    const BikePoints::List lists[2] = {BikePoints::frontWheel, BikePoints::rearWheel};
    const char* names[2] = {"front", "rear"};
    for (int i = 0; i < 2; ++i) {
        const BikePoints::PointList& points = kroData->bikePoints.list(lists[i]);
        if (points.size() <= 10) continue;
        // Fits the wheel centre with a 20 mm tolerance; the returned error is logged as a whole
        // number.
        const double error = XYZ::centerOfPointSet(centres[i], XYZ::pointSet(points), 20 * mm);
        qDebug().noquote() << QStringLiteral("Center of %1 wheel: (%2, %3, %4) with error %5")
                                  .arg(QLatin1String(names[i]))
                                  .arg(centres[i].x)
                                  .arg(centres[i].y)
                                  .arg(centres[i].z)
                                  .arg(static_cast<long long>(error));
    }
    for (int i = 0; i < 2; ++i) {
        qDebug().noquote() << QStringLiteral("Center of %1 wheel: (%2, %3, %4)")
                                  .arg(QLatin1String(names[i]))
                                  .arg(centres[i].x)
                                  .arg(centres[i].y)
                                  .arg(centres[i].z);
    }
    const XYZ::vector3& front = centres[0];
    const XYZ::vector3& rear = centres[1];
    XYZ::vector3 direction(front.x - rear.x, front.y - rear.y, 0.0);
    direction.normalize();
    double angle = XYZ::angleBetweenUnits(direction, GlobalData::instance()->tracker.axis1);
    if ((front.x < rear.x && front.y < rear.y) || (front.x > rear.x && front.y > rear.y)) angle = -angle;
    qDebug().noquote() << (angle < 0 ? QStringLiteral("Right side of norvale is low")
                                     : QStringLiteral("Right side of norvale is high"));
    qDebug().noquote() << QStringLiteral("Angle between norvale and wheels (right): ") +
                              QString::number(angle / KZ::radiansPerDegree, 'g', 6);
}

// abortRequested is cleared so that an earlier Stop does not end this run. The order differs from
// the panel (saddle before headtube). The bike plane box is checked and cannot be changed, so
// every run starts with it. abortRequested is checked after every entry, checked or not.
void ActivityKroWidget::slotKroAllCheckedParts() {
    if (!mayReplaceUnsavedWork()) return;
    abortRequested = false;
    disableButtonsForCapture();
    const std::pair<QCheckBox*, void (ActivityKroWidget::*)()> parts[] = {
        {bikePlaneCheck, &ActivityKroWidget::slotKroFramePlane},
        {wheelsCheck, &ActivityKroWidget::slotKroWheels},
        {bottomBracketCheck, &ActivityKroWidget::slotKroBottomBracket},
        {handlebarCheck, &ActivityKroWidget::slotKroHandleBarCenter},
        {saddleCheck, &ActivityKroWidget::slotKroSaddle},
        {headtubeCheck, &ActivityKroWidget::slotKroHeadtube},
        {gripsCheck, &ActivityKroWidget::slotKroGrips},
        {armpadsCheck, &ActivityKroWidget::slotKroArmpads},
    };
    for (const auto& [check, capture] : parts) {
        if (check->isChecked()) (this->*capture)();
        // A failed activation or Stop ends the run after the part in progress.
        if (abortRequested) break;
    }
    enableButtonsAfterCapture();
}

// Sets the flag so the next activation warns that the bike may have moved. Notes and components
// are copied into kroData before the derivation. A non-finite result is taken as an invalid bike
// plane, and the dialog is not opened.
void ActivityKroWidget::slotCompareClicked() {
    valuesShownSinceCapture = true;
    updateDataFromUi();
    const double result = kroData->geometry().DeriveGeometryFromData(kroData->bikePoints);
    if (!std::isfinite(result)) {
        platform::showCritical(nullptr, tr("Cannot Compute Measurements"),
                               tr("The Bike Plane is invalid.  Please re-kro the bike plane and ensure the three "
                                  "points are sufficiently far from each other."));
        return;
    }
    auto compare = std::make_unique<ActivityKroCompare>(kroData, oldKroData, oldBikeFrame, this);
    connect(compare.get(), &ActivityKroCompare::sigSetOldKroData, this, &ActivityKroWidget::slotSetOldKroData);
    compare->exec();
}

// This page takes ownership of the reference record and frame it is handed, and deletes the
// previous ones unless the same pointer comes back.
void ActivityKroWidget::slotSetOldKroData(ActivityKroData* newOld, BikeFrame* newOldFrame) {
    if (newOld != oldKroData) delete oldKroData;
    if (newOldFrame != oldBikeFrame) delete oldBikeFrame;
    oldKroData = newOld;
    oldBikeFrame = newOldFrame;
}

// The lambda captures loaded by reference. It is safe because the window is destroyed at the end
// of the inner block, before loaded is read.
void ActivityKroWidget::slotLoadClicked() {
    if (!mayReplaceUnsavedWork()) return;
    bool loaded = false;
    {
        auto window = std::make_unique<KroSelectionWindow>(this);
        connect(window.get(), &KroSelectionWindow::sigKroActivitySelected, this,
                [this, &loaded](ActivityKroData* record, BikeFrame* frame) {
                    loaded = true;
                    slotSetNewKroData(record, frame);
                });
        window->exec();
    }
    // Closing the window without a choice leaves the record and its state alone.
    if (loaded) markSaved();
}

// The static_cast holds because the constructor made the drawing a KroGridBikeDrawing. Results are
// recomputed before the drawing receives the new data, so it draws geometry derived from the
// loaded points.
void ActivityKroWidget::slotSetNewKroData(ActivityKroData* newKroData, BikeFrame* newBikeFrame) {
    // The loaded record already refers to the active session's bike frame.
    delete newBikeFrame;
    if (newKroData == kroData) return;
    delete kroData;
    kroData = newKroData;
    computeResults();
    static_cast<KroGridBikeDrawing*>(drawing)->setKroData(kroData);
    updateUiFromData();
    drawing->beginCapture();
    drawing->endCapture();
}

// Repeats until a write succeeds: markSaved clears dirtyBit and ends the loop. Cancelling the
// dialog or failing the write returns with the data still unsaved, while a damaged file or a
// refused overwrite goes back to the dialog for another title.
void ActivityKroWidget::slotSaveClicked() {
    while (dirtyBit) {
        QString title;
        {
            SaveDialog dialog(kroData->title, QStringLiteral(".kro"), this);
            if (dialog.exec() != QDialog::Accepted) return;
            title = dialog.title();
        }
        // The record's time and title change before the write, and they keep their new values even
        // when the write fails.
        kroData->dateTime = platform::currentDateTime();
        kroData->title = title;
        kroData->notes = notesEdit->toPlainText();

        const QString folder = sessionFolder();
        const QString fileName = title + QStringLiteral(".kro");
        // Empty when there is no session folder; it is used only to decide whether to remove the
        // old file.
        const QString target = folder.isEmpty() ? QString() : childPath(folder, fileName);
        // Found in any letter case, so that the folder stays usable where names ignore it.
        const QString existing = fileIgnoringCase(folder, fileName);
        // A damaged record under that name is kept for whoever can mend it: the
        // fitter picks another title.
        if (!existing.isEmpty()) {
            const RecordFileState state = checkRecordFile<ActivityKroData>(existing, nullptr);
            if (state.isDamaged()) {
                showDamagedFileBox(this, state.failure());
                continue;
            }
        }
        if (!existing.isEmpty() &&
            platform::askQuestion(this, tr("File Override?"),
                                  tr("This Kro file name already exists, would you like to override this file?"),
                                  QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
            continue;
        }

        updateDataFromUi();
        // The result converts to false when the write failed; it is then passed to the error box
        // as it is.
        const KZ::file_result written = writeRecordInFolder(*kroData, folder, fileName);
        if (!written) {
            qWarning().noquote() << "ActivityKroWidget: could not save" << fileName << "in the session folder"
                                 << folder;
            showFileWriteErrorBox(this, written);
            return;
        }
        // The old file in another letter case goes only once the new one is safe.
        if (!existing.isEmpty() && existing != target) QFile::remove(existing);
        markSaved();
    }
}

}  // namespace quarn
