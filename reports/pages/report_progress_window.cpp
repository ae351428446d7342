#include "reports/pages/report_progress_window.h"

#include "core/app/display_profile.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QShowEvent>

namespace quarn {

ReportProgressWindow::ReportProgressWindow(QWidget* parent)
    : QWidget(parent, Qt::Dialog), stepLabel(new QLabel(this)), progressBar(new QProgressBar(this)) {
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

void ReportProgressWindow::showProgress(const ReportProgress& progress) {
    stepLabel->setText(reportProgressText(progress));
    if (const int percent = reportProgressPercent(progress); percent >= 0) progressBar->setValue(percent);
}

void ReportProgressWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous() || parentWidget() == nullptr) return;
    // A window of its own is placed at the screen's corner; this one belongs
    // over the program.
    QRect placed = frameGeometry();
    placed.moveCenter(parentWidget()->window()->frameGeometry().center());
    move(placed.topLeft());
}

void ReportProgressWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
}

}  // namespace quarn
