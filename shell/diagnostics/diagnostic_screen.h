#pragma once
// The diagnostics page of the main window: a chooser of what to diagnose above
// the page of the chosen item (today only the tracker).

#include <QWidget>

class QComboBox;
class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace quarn {

class DiagWidgetTracker;
class tracker_Quarn;

class DiagnosticScreen : public QWidget {
    Q_OBJECT

public:
    // Diagnoses the program's tracker front.
    explicit DiagnosticScreen(QWidget* parent = nullptr);
    DiagnosticScreen(tracker_Quarn& tracker, QWidget* parent);

public slots:
    void slotNewDiagWidgetSelected(int index);

private:
    QLabel* label_;
    QComboBox* comboBox_;
    QStackedWidget* stack_;
    DiagWidgetTracker* trackerPage_;
    QVBoxLayout* layout_;
};

}  // namespace quarn
