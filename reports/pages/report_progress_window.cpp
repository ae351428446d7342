#include "reports/pages/report_progress_window.h"

#include "core/app/display_profile.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>

namespace quarn {

ReportProgressWindow::ReportProgressWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), stepLabel(new QLabel(this)), progressBar(new QProgressBar(this)) {
    setObjectName(QStringLiteral("progressWindow"));
    setWindowTitle(tr("Creating your report"));
    setFixedSize(500, 100);
    const QFont font = DisplayProfile::instance()->displayFont(3);
    stepLabel->setFont(font);
    // The label's name is the step it shows, so a screen reader hears each one.
    progressBar->setFont(font);
    progressBar->setRange(0, 100);
    progressBar->setAccessibleName(tr("Report progress"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(stepLabel, 0, 0, 1, 5);
    grid->addWidget(progressBar, 1, 0, 1, 5);
}

void ReportProgressWindow::showStep(ReportStep step) {
    stepLabel->setText(reportStepText(step));
    if (const int percent = reportStepPercent(step); percent >= 0) progressBar->setValue(percent);
}

void ReportProgressWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
}

}  // namespace quarn
