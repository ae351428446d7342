#pragma once
// Sets the fit measurements of the current Kro activity beside those of an
// older one ("Load a Kro" picks it), both columns scrolling together, so the
// fitter sees what the fit changed. The older choice is handed back through
// sigSetOldKroData; the dialog owns no record.

#include <QDialog>

class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;

namespace quarn {

class ActivityKroData;
class BikeFrame;
class KroMeasurementContainerWidget;

class ActivityKroCompare : public QDialog {
    Q_OBJECT

public:
    // `old` and `oldFrame` may be null: the old side then asks for a record.
    ActivityKroCompare(ActivityKroData* current, ActivityKroData* old, BikeFrame* oldFrame, QWidget* parent = nullptr);

    // Shows a column for `old` on the old side, titled with its title.
    void showOldKro(ActivityKroData* old, BikeFrame* frame);

    QScrollArea* oldArea() const { return oldScrollArea; }
    QScrollArea* currentArea() const { return currentScrollArea; }
    QLabel* oldTitleLabel() const { return oldKroLabel; }

signals:
    void sigSetOldKroData(ActivityKroData* oldKroData, BikeFrame* oldBikeFrame);

private slots:
    void slotLoadKroButtonClicked();
    void slotBackToKroActivityButtonClicked();
    void slotOldKroActivitySelected(ActivityKroData* oldKroData, BikeFrame* oldBikeFrame);

private:
    void buildUi();

    QLabel* oldKroLabel;
    QLabel* currentKroLabel;
    QLabel* pleaseLoadLabel = nullptr;
    QScrollArea* oldScrollArea;
    QScrollArea* currentScrollArea;
    QPushButton* loadKroButton;
    QPushButton* backButton;
    QGridLayout* gridLayout;
    KroMeasurementContainerWidget* currentColumn;
    KroMeasurementContainerWidget* oldColumn = nullptr;
    ActivityKroData* currentKroData;
    ActivityKroData* oldKroData;
    BikeFrame* oldBikeFrame;
};

}  // namespace quarn
