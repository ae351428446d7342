#pragma once
// The pose page's measurement table: one row per catalogue measurement, three
// value columns (two stored captures and the live one, or the difference of
// the live one to column 1 in column 2), the unit and, when the fitter shows
// recommended ranges, the range of the session's bike frame class. Values are
// coloured green inside their range and red outside.
//
// The table owns its catalogue, ranges, rows, the three analyses and the
// captures loaded into columns 1 and 2. Every column is analysed on a fresh copy
// of its capture, so analysing again gives the same texts. The page places
// headerGrid() above the scroll area it handed in; the rows go into that area.

#include "motion/cyclist_measurement_range_container.h"
#include "motion/pose_dynamics.h"

#include <QGridLayout>
#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace quarn {

class CyclistMeasurementContainer;
class Motion;
class PoseMeasurementWidget;

class PoseMeasurementTable : public QObject {
    Q_OBJECT

public:
    // Shows its rows in `scrollArea` and the signed-in operator's groups in
    // `groupCombo`, whose text changes it follows. Both stay the caller's.
    PoseMeasurementTable(QScrollArea* scrollArea, QComboBox* groupCombo, QObject* parent = nullptr);
    ~PoseMeasurementTable() override;

    // New ranges for the active session's bike frame class (a session without a
    // frame has none) and new rows, still out of the grids.
    void buildMeasurementTable();
    // Puts headers and rows into their grids, then emits sigTableLaidOut.
    void layoutMeasurementTable();
    // The operator's group titles in list order; the first one is chosen.
    void fillMeasurementGroupCombo();

    // Takes a capture into column 1 or 2 (freeing the one it replaces; null
    // empties the column) and resets that column's analysis. Analyse it next.
    void loadFirstColumn(std::unique_ptr<Motion> motion);
    void loadSecondColumn(std::unique_ptr<Motion> motion);
    const Motion* firstColumnMotion() const { return firstColumn.get(); }
    const Motion* secondColumnMotion() const { return secondColumn.get(); }

    // Analyse a copy of the column's capture and write the column; column 1
    // also refreshes the difference column when it is shown.
    void analyzeFirstColumn();
    void analyzeSecondColumn();
    // Analyses a fresh copy of `live` (kept as analysedCopy()), hands the pedal
    // spindle found back to `live`, writes column 3 and reports the knee tilt.
    void analyzeThirdColumn(Motion& live);
    // Column 3 shows "-" in white, as before the first analysis of a capture.
    void clearThirdColumn();

    // The copy column 3 was last analysed on; null before the first analysis.
    const Motion* analysedCopy() const { return analysedCopy_.get(); }
    // The analysis of column 1, 2 or 3.
    poseDynamics& columnAnalysis(int column);

    // On a profile change: refills the group box, rebuilds the table when the
    // range display was switched, else renews the ranges (the flexed-knee
    // choice moves the knee bounds), and analyses columns 3 and 2 again.
    void applyProfileChange(Motion& live);

    QGridLayout* headerGrid() const { return headerGrid_; }
    const std::vector<std::unique_ptr<PoseMeasurementWidget>>& rows() const { return rows_; }

    // A value cell: white for "-" and where `range` is null (no range, or
    // ranges not shown) or open above; else green inside the range, bounds
    // included, and red outside.
    static QString valueCellText(const QString& valueText, const CyclistMeasurementRange* range);

public slots:
    // Shows the rows of the operator's group with that title.
    void slotMeasComboBoxChanged(const QString& title);

signals:
    // The table has been laid out; the page refreshes its live column.
    void sigTableLaidOut();
    // The live capture's knee travel tilt in degrees with its recommended range.
    void sigKneeTilt(double tiltDegrees, double low, double high);

private:
    void renewRanges();
    void clearGrids();
    QString rangeText(int code) const;
    // The cell text of `text` by the range of `code`.
    QString colouredText(int code, const QString& text) const;
    void writeColumn(int column, const poseDynamics& analysis);
    void writeDifferenceColumn();
    // Analyses a new copy of `motion` into `copy` and hands the pedal spindle
    // the analysis found back to `motion`.
    void analyzeCopy(Motion& motion, poseDynamics& analysis, std::unique_ptr<Motion>& copy);

    QPointer<QScrollArea> scrollArea;
    QPointer<QComboBox> groupCombo;
    CyclistMeasurementContainer* catalogue;
    std::unique_ptr<CyclistMeasurementRangeContainer> rangeTable_;
    std::vector<std::unique_ptr<PoseMeasurementWidget>> rows_;
    std::vector<QPointer<QLabel>> headerLabels;
    bool rangesShown = true;

    QPointer<QGridLayout> headerGrid_;
    QGridLayout* tableGrid;  // in the content widget's box
    QPointer<QWidget> content;
    QVBoxLayout* contentBox;

    poseDynamics analyses[3];
    std::unique_ptr<Motion> firstColumn;
    std::unique_ptr<Motion> secondColumn;
    std::unique_ptr<Motion> analysedCopy_;
};

}  // namespace quarn
