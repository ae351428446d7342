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
    // A window of its own that opens centred over `parent`'s window. As a
    // dialog of that window, the window manager keeps it above the window.
    explicit ReportProgressWindow(QWidget* parent);

    // Shows the step's text and how far the run is.
    void showProgress(const ReportProgress& progress);

protected:
    void showEvent(QShowEvent* event) override;
    // The window stands for a running report and goes when the run ends, not
    // before: closed early, it would let the fitter change or free the pages
    // the run is still reading.
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* stepLabel;
    QProgressBar* progressBar;
};

}  // namespace quarn
