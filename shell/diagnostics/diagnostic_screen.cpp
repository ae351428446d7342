/*
 * Shows a combo box of diagnostic pages above a stack that holds them, and switches the stack to
 * the page at the index the combo box selects; the tracker's page is the one page.
 */
#include "shell/diagnostics/diagnostic_screen.h"

#include "core/app/display_profile.h"
#include "core/app/global_data.h"
#include "shell/diagnostics/diagnostic_widget_tracker.h"

#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace quarn {

// Uses the program-wide tracker held by GlobalData.
DiagnosticScreen::DiagnosticScreen(QWidget* parent) : DiagnosticScreen(GlobalData::instance()->tracker, parent) {}

// Members are initialized in their declared order, and trackerPage_ takes stack_ as its parent, so
// stack_ must be declared before it.
DiagnosticScreen::DiagnosticScreen(tracker_Quarn& tracker, QWidget* parent)
    : QWidget(parent),
      label_(new QLabel(tr("Select what to diagnose: "), this)),
      comboBox_(new QComboBox(this)),
      stack_(new QStackedWidget(this)),
      trackerPage_(new DiagWidgetTracker(tracker, stack_)),
      layout_(new QVBoxLayout(this)) {
    const DisplayProfile* profile = DisplayProfile::instance();
    label_->setFont(profile->fontMedium);
    comboBox_->setFont(profile->fontMedium);
    comboBox_->addItem(QIcon(), tr("Tracker"));
    comboBox_->setEditable(false);
    stack_->addWidget(trackerPage_);
    // The index passes through unchanged, so the combo box's items must stay in the same order as
    // the stack's pages.
    connect(comboBox_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &DiagnosticScreen::slotNewDiagWidgetSelected);

    layout_->addWidget(label_, 0, Qt::AlignLeft | Qt::AlignTop);
    layout_->addWidget(comboBox_, 0, Qt::AlignLeft | Qt::AlignTop);
    // Stretch 1 gives the stack all the spare height, while the label and combo box keep to the
    // top left.
    layout_->addWidget(stack_, 1);
}

void DiagnosticScreen::slotNewDiagWidgetSelected(int index) {
    stack_->setCurrentIndex(index);
}

}  // namespace quarn
