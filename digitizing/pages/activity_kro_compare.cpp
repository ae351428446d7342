/*
 * Builds a two-column dialog. The current Kro activity's measurement panels sit on the right, and
 * on the left either an older activity's panels or a prompt to load one. "Load a Kro" runs a
 * selection window, whose choice replaces the left column and is passed on through
 * sigSetOldKroData. The vertical scroll bars of both areas are linked both ways.
 */
#include "digitizing/pages/activity_kro_compare.h"

#include "core/app/display_profile.h"
#include "core/app/global_data.h"
#include "core/records/activity_kro_data.h"
#include "core/records/bike_frame.h"
#include "core/records/session.h"
#include "digitizing/pages/kro_selection_window.h"
#include "digitizing/pages/measurement_panels.h"
#include "platform/gui/control_names.h"
#include "shell/selection_window_parts.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <memory>

namespace quarn {
namespace {

// Titles and the empty-side prompt use the large display font.
QLabel* largeCentredLabel(const QString& text) {
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(DisplayProfile::instance()->fontLarge);
    return label;
}

}  // namespace

ActivityKroCompare::ActivityKroCompare(ActivityKroData* current, ActivityKroData* old, BikeFrame* oldFrame,
                                       QWidget* parent)
    : QDialog(parent), currentKroData(current), oldKroData(old), oldBikeFrame(oldFrame) {
    buildUi();
}

void ActivityKroCompare::buildUi() {
    setWindowTitle(tr("Compare Kro Values"));
    // The height leaves 150 px of the screen height free.
    resize(1200, DisplayProfile::instance()->screenHeight - 150);

    loadKroButton = new QPushButton(tr("Load a Kro"), this);
    backButton = new QPushButton(tr("Back"), this);
    const Session* session = GlobalData::instance()->activeSession;
    // The current column uses the active session's bike frame, which is null when there is no
    // active session.
    currentColumn = new KroMeasurementContainerWidget(currentKroData, session ? session->bikeFrame() : nullptr);
    currentColumn->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(loadKroButton, &QPushButton::clicked, this, &ActivityKroCompare::slotLoadKroButtonClicked);
    connect(backButton, &QPushButton::clicked, this, &ActivityKroCompare::slotBackToKroActivityButtonClicked);

    oldKroLabel = largeCentredLabel(tr("Old Kro"));
    currentKroLabel = largeCentredLabel(tr("Current Kro"));

    oldScrollArea = makeSelectionArea(this);
    currentScrollArea = makeSelectionArea(this);
    for (QScrollArea* area : {oldScrollArea, currentScrollArea}) area->setMinimumSize(500, 400);
    currentScrollArea->setWidget(currentColumn);
    // The old side needs both the activity and its frame; if either is missing, the prompt is
    // shown.
    if (oldKroData && oldBikeFrame) {
        showOldKro(oldKroData, oldBikeFrame);
    } else {
        pleaseLoadLabel = largeCentredLabel(tr("Please load an Old Kro"));
        oldScrollArea->setWidget(pleaseLoadLabel);
    }

    // Both columns scroll together.
    QScrollBar* oldBar = oldScrollArea->verticalScrollBar();
    QScrollBar* currentBar = currentScrollArea->verticalScrollBar();
    // setValue emits valueChanged only when the value changes, so the two links do not loop.
    connect(oldBar, &QScrollBar::valueChanged, currentBar, &QScrollBar::setValue);
    connect(currentBar, &QScrollBar::valueChanged, oldBar, &QScrollBar::setValue);

    gridLayout = new QGridLayout(this);
    gridLayout->addWidget(oldKroLabel, 0, 0, 1, 4);
    gridLayout->addWidget(oldScrollArea, 1, 0, 8, 4);
    gridLayout->addWidget(currentKroLabel, 0, 4, 1, 4);
    gridLayout->addWidget(currentScrollArea, 1, 4, 8, 4);
    gridLayout->addWidget(loadKroButton, 10, 1, 1, 2);
    gridLayout->addWidget(backButton, 10, 7, 1, 1);
    platform::nameFieldsByLabels(*this);
}

void ActivityKroCompare::showOldKro(ActivityKroData* old, BikeFrame* frame) {
    oldColumn = new KroMeasurementContainerWidget(old, frame);
    oldScrollArea->setWidget(oldColumn);  // the area deletes what it showed before
    // The prompt was deleted by setWidget above; the null keeps the field from pointing at it.
    pleaseLoadLabel = nullptr;
    oldKroLabel->setText(old->title);
}

void ActivityKroCompare::slotLoadKroButtonClicked() {
    // The unique_ptr deletes the window once exec returns, as the window's callers must.
    auto window = std::make_unique<KroSelectionWindow>(this);
    connect(window.get(), &KroSelectionWindow::sigKroActivitySelected, this,
            &ActivityKroCompare::slotOldKroActivitySelected);
    // exec blocks; the chosen records arrive through slotOldKroActivitySelected before it returns.
    window->exec();
}

void ActivityKroCompare::slotOldKroActivitySelected(ActivityKroData* old, BikeFrame* frame) {
    showOldKro(old, frame);
    // Passed on because this dialog keeps no ownership; the receiver takes the records.
    emit sigSetOldKroData(old, frame);
}

void ActivityKroCompare::slotBackToKroActivityButtonClicked() {
    close();
}

}  // namespace quarn
