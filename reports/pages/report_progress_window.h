#pragma once
// The small window that shows how far a report is while it is being made off
// the interface thread: the step in words and a bar, both read by screen readers.

#include "reports/report_pipeline.h"

#include <QWidget>

class QLabel;
class QProgressBar;

namespace quarn {

class ReportProgressWindow : public QWidget {
    Q_OBJECT

public:
    // A window of its own that stays over `parent`'s window.
    explicit ReportProgressWindow(QWidget* parent);

    // Shows the step's text and how far the run is.
    void showStep(ReportStep step);

protected:
    // The window stands for a running report and goes when the run ends, not
    // before: closed early, it would let the fitter change or free the pages
    // the run is still reading.
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* stepLabel;
    QProgressBar* progressBar;
};

}  // namespace quarn
