/*
 * Fills a grid of pose measurements with three value columns plus units and range, beside a
 * separate header grid that uses the same column spans. buildMeasurementTable makes the labels and
 * rows, and layoutMeasurementTable places them. After that, fillMeasurementGroupCombo and the
 * combo's slot show or hide rows. Columns one and two come from stored captures, column three from
 * the live one. Each analysis runs on a copy of the Motion and writes the pedal spindle it found
 * back to the original. rangesShown is read when the table is built and then controls colouring,
 * the range column and the knee tilt signal.
 */
#include "motion/pages/pose_measurement_table.h"

#include "core/app/display_profile.h"
#include "core/app/global_data.h"
#include "core/records/bike_frame.h"
#include "core/records/session.h"
#include "core/records/unit_format.h"
#include "core/records/user_operator.h"
#include "motion/cyclist_measurement_container.h"
#include "motion/motion.h"
#include "motion/pages/pose_measurement_widget.h"

#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quarn {

namespace {

// HTML font tag: %1 is the colour name and %2 the cell text.
const char* const kCellFormat = "<font color='%1'>%2</font>";
// The measurement code whose range is sent along with the knee travel tilt in sigKneeTilt.
const int kKneeTravelTilt = 33330;

// Smallest widths of the title, a value cell, the units and the range.
const int kTitleWidth = 180;
const int kValueWidth = 65;
const int kUnitsWidth = 55;
const int kRangeWidth = 100;

const UserOperator* signedIn() {
    return GlobalData::instance()->currentOperator;
}

bool rangeDisplayOn() {
    const UserOperator* op = signedIn();
    return op && op->displayQuarnRanges;
}

bool diffColumnOn() {
    const UserOperator* op = signedIn();
    return op && op->displayDiffColumn;
}

// The class of the active session's bike frame; -1 (no ranges) without one.
int activeFrameClass() {
    const Session* active = GlobalData::instance()->activeSession;
    const BikeFrame* frame = active ? active->bikeFrame() : nullptr;
    return frame ? frame->frameClass() : -1;
}

// The text of an unset value. Cells and the difference column compare against it to recognise
// missing values.
QString notSetText() {
    return formatLength(KZ::unsetValue, true, false);
}

QString cellText(const char* colour, const QString& text) {
    return QString::fromLatin1(kCellFormat).arg(QLatin1String(colour), text);
}

// Keeps up to six significant digits, so 12.3456789 becomes 12.3457.
QString number(double value) {
    return QString::number(value, 'g', 6);
}

// A column's smallest width, never narrower than the label's own text: a set
// minimum width overrides the text's, and a long title would be cut.
void keepAtLeast(QLabel* label, int width) {
    label->setMinimumWidth(std::max(width, label->sizeHint().width()));
}

// Takes items until takeAt returns null. Deleting a widget item leaves its widget alive, so the
// labels survive for the next layout.
void emptyGrid(QGridLayout* grid) {
    while (QLayoutItem* item = grid->takeAt(0)) delete item;
}

}  // namespace

// The header grid is created here but not placed. The range table is built for the frame class of
// the session active at construction.
PoseMeasurementTable::PoseMeasurementTable(QScrollArea* scrollArea, QComboBox* groupCombo, QObject* parent)
    : QObject(parent),
      scrollArea(scrollArea),
      groupCombo(groupCombo),
      catalogue(new CyclistMeasurementContainer(this)),
      rangeTable_(std::make_unique<CyclistMeasurementRangeContainer>(activeFrameClass())),
      headerGrid_(new QGridLayout),
      tableGrid(new QGridLayout) {
    headerGrid_->setContentsMargins(20, 20, 20, 20);
    headerGrid_->setHorizontalSpacing(5);
    headerGrid_->setSizeConstraint(QLayout::SetMinimumSize);
    tableGrid->setSizeConstraint(QLayout::SetMinimumSize);

    content = new QWidget;
    contentBox = new QVBoxLayout(content);
    contentBox->addLayout(tableGrid);
    // The expanding spacer keeps the rows at the top when they do not fill the scroll area.
    contentBox->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding));
    scrollArea->setWidget(content);

    // The slot receives the item text. A cleared combo reports index -1, whose item text is empty,
    // and the slot ignores that.
    connect(groupCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { slotMeasComboBoxChanged(this->groupCombo->itemText(index)); });
}

PoseMeasurementTable::~PoseMeasurementTable() {
    // Deletes the header labels; the row objects go with rows_.
    clearGrids();
    // The page's layout owns the header grid once it is placed.
    if (headerGrid_) delete headerGrid_.data();
}

poseDynamics& PoseMeasurementTable::columnAnalysis(int column) {
    // Columns 1 to 3 map to analyses[0] to analyses[2]. Other values are clamped, so 0 gives the
    // first analysis and 7 the third.
    return analyses[std::clamp(column, 1, 3) - 1];
}

void PoseMeasurementTable::renewRanges() {
    // Reads the frame class at the moment of the call, so a change of session or frame takes
    // effect only on the next call.
    rangeTable_ = std::make_unique<CyclistMeasurementRangeContainer>(activeFrameClass());
}

QString PoseMeasurementTable::rangeText(int code) const {
    CyclistMeasurementRange range;
    // Returns N/A when the code has no range or its low bound is not finite. Bounds 10 and 25.5
    // read "10 to 25.5".
    if (!rangeTable_->findRange(code, range) || !std::isfinite(range.lowBound)) return tr("N/A");
    return number(range.lowBound) + QStringLiteral(" to ") + number(range.highBound);
}

void PoseMeasurementTable::clearGrids() {
    if (headerGrid_) emptyGrid(headerGrid_);
    if (content) emptyGrid(tableGrid);
    rows_.clear();
    // QPointer reads null for a label that is already deleted, and deleting null does nothing.
    for (QPointer<QLabel>& label : headerLabels) delete label.data();
    headerLabels.clear();
}

void PoseMeasurementTable::buildMeasurementTable() {
    // Ranges are renewed first so rangeText uses the current frame class. rangesShown is fixed
    // here until the next build.
    renewRanges();
    clearGrids();
    rangesShown = rangeDisplayOn();
    // The order is fixed: [0] title, [1] to [3] the value columns, [4] units, [5] range.
    // layoutMeasurementTable indexes the labels this way.
    for (const QString& text : {tr("Measurement Title"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                tr("Units"), tr("Range")}) {
        auto* label = new QLabel(text);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(DisplayProfile::instance()->fontMedium);
        headerLabels.emplace_back(label);
    }
    for (const SessionMeasurement& m : catalogue->measurements()) {
        const QString range = rangesShown ? rangeText(m.id) : QString();
        // One row per catalogue measurement, with empty range text when ranges are off.
        rows_.push_back(std::make_unique<PoseMeasurementWidget>(m, range));
    }
}

// Must follow buildMeasurementTable. Both grids are emptied first, so a repeated call places the
// same labels again.
void PoseMeasurementTable::layoutMeasurementTable() {
    emptyGrid(tableGrid);
    emptyGrid(headerGrid_);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        PoseMeasurementWidget& row = *rows_[i];
        const int r = static_cast<int>(i);
        // A long title wraps onto a second line rather than widening the table.
        row.titleLabel->setWordWrap(true);
        row.titleLabel->setMinimumWidth(kTitleWidth);
        keepAtLeast(row.unitsLabel, kUnitsWidth);
        keepAtLeast(row.rangeLabel, kRangeWidth);
        // The title spans columns 0 to 24, the value cells start at 25, 30 and 35 and are five
        // wide, the units start at 40 and are four wide, and the range starts at 44 and is twelve
        // wide.
        tableGrid->addWidget(row.titleLabel, r, 0, 1, 25);
        for (int column = 1; column <= 3; ++column) {
            row.valueCell(column)->setMinimumWidth(kValueWidth);
            tableGrid->addWidget(row.valueCell(column), r, 25 + 5 * (column - 1), 1, 5, Qt::AlignRight);
        }
        tableGrid->addWidget(row.unitsLabel, r, 40, 1, 4, Qt::AlignRight);
        if (rangesShown) {
            tableGrid->addWidget(row.rangeLabel, r, 44, 1, 12, Qt::AlignRight);
        } else {
            // With ranges off, the range label stays out of the grid and hidden.
            row.rangeLabel->hide();
        }
    }

    QLabel* title = headerLabels[0];
    keepAtLeast(title, kTitleWidth);
    headerGrid_->addWidget(title, 0, 1, 1, 25, Qt::AlignLeft);
    for (int column = 1; column <= 3; ++column) {
        headerLabels[static_cast<std::size_t>(column)]->setMinimumWidth(kValueWidth);
        headerGrid_->addWidget(headerLabels[static_cast<std::size_t>(column)], 0, 25 + 5 * (column - 1), 1, 5,
                               Qt::AlignRight);
    }
    keepAtLeast(headerLabels[4], kUnitsWidth);
    headerGrid_->addWidget(headerLabels[4], 0, 40, 1, 4, Qt::AlignRight);
    keepAtLeast(headerLabels[5], kRangeWidth);
    if (rangesShown) {
        headerGrid_->addWidget(headerLabels[5], 0, 44, 1, 12, Qt::AlignRight);
    } else {
        headerLabels[5]->hide();
    }
    if (scrollArea && scrollArea->widget() != content) scrollArea->setWidget(content);
    if (scrollArea) scrollArea->updateGeometry();  // its smallest width follows the rows
    // Sent only after both grids hold their labels.
    emit sigTableLaidOut();
}

void PoseMeasurementTable::fillMeasurementGroupCombo() {
    if (!groupCombo) return;
    // Clearing the combo reports index -1, which the slot ignores. The first item added becomes
    // current, and the connected slot then shows that group's rows.
    groupCombo->clear();
    const UserOperator* op = signedIn();
    const int count = op ? op->measurementGroupCount() : 0;
    if (count == 0) {
        // Without groups the fitter sees every measurement.
        for (const auto& row : rows_) {
            // Every label is shown except the range label, which appears only when ranges are on.
            for (QLabel* label : row->labels()) label->setVisible(label != row->rangeLabel || rangesShown);
        }
        return;
    }
    for (int i = 0; i < count; ++i) groupCombo->addItem(op->measurementGroup(i)->title);
}

void PoseMeasurementTable::slotMeasComboBoxChanged(const QString& title) {
    const UserOperator* op = signedIn();
    const MeasurementGroup* group = nullptr;
    // The first group with a matching title is used.
    for (int i = 0; op && i < op->measurementGroupCount() && !group; ++i) {
        if (op->measurementGroup(i)->title == title) group = op->measurementGroup(i);
    }
    if (!group) {
        if (!op || title.isEmpty()) return;  // the box was emptied to be refilled
        qDebug().noquote() << QStringLiteral("Measurement Group \"") + title + QStringLiteral("\" not found in ") +
                                  op->firstName + QStringLiteral(", ") + op->lastName + QStringLiteral(" profile");
        return;
    }
    // All rows are hidden first, then the rows of the group's codes are shown again. A code
    // without a row is skipped.
    for (const auto& row : rows_) {
        for (QLabel* label : row->labels()) label->hide();
    }
    for (const int code : group->codes()) {
        for (const auto& row : rows_) {
            if (row->code != code) continue;
            for (QLabel* label : row->labels()) label->setVisible(label != row->rangeLabel || rangesShown);
            break;
        }
    }
    if (!scrollArea) return;
    // Let the layouts settle so the scroll bar knows whether it is needed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Margins are 20 pixels when the table needs to scroll and 10 when it fits.
    const int margin = scrollArea->verticalScrollBar()->maximum() > 0 ? 20 : 10;
    headerGrid_->setContentsMargins(margin, margin, margin, margin);
}

QString PoseMeasurementTable::valueCellText(const QString& valueText, const CyclistMeasurementRange* range) {
    // A cell stays white when it is unset, has no range or has no finite high bound. Otherwise the
    // bounds are inclusive: with a range of 10 to 20, "20" is green and "20.1" is red.
    if (valueText == notSetText() || !range || !std::isfinite(range->highBound)) return cellText("white", valueText);
    bool isNumber = false;
    const double value = valueText.toDouble(&isNumber);
    // Text that does not parse as a number also stays white.
    if (!isNumber) return cellText("white", valueText);
    const bool inside = range->lowBound <= value && value <= range->highBound;
    // Both colours read at 4.5:1 or more on the table's dark background.
    return cellText(inside ? "limegreen" : "red", valueText);
}

QString PoseMeasurementTable::colouredText(int code, const QString& text) const {
    CyclistMeasurementRange range;
    // Without ranges shown, or without a range for the code, the cell is white.
    const bool ranged = rangesShown && rangeTable_->findRange(code, range);
    return valueCellText(text, ranged ? &range : nullptr);
}

void PoseMeasurementTable::writeColumn(int column, const poseDynamics& analysis) {
    for (const auto& row : rows_) {
        row->valueCell(column)->setText(colouredText(row->code, analysis.textOfParam(row->code, true, false)));
    }
}

// Column two becomes column three minus column one, uncoloured. For example, 42.5 live and 40
// first give 2.5.
void PoseMeasurementTable::writeDifferenceColumn() {
    const poseDynamics& first = analyses[0];
    const poseDynamics& live = analyses[2];
    const QString unset = notSetText();
    for (const auto& row : rows_) {
        const QString t3 = live.textOfParam(row->code, true, false);
        const QString t1 = first.textOfParam(row->code, true, false);
        // The difference is unset without a first capture or when either value is unset.
        const bool known = firstColumn && t3 != unset && t1 != unset;
        row->columnTwoLabel->setText(known ? number(t3.toDouble() - t1.toDouble()) : unset);
    }
}

void PoseMeasurementTable::analyzeCopy(Motion& motion, poseDynamics& analysis, std::unique_ptr<Motion>& copy) {
    // The analysis runs on a fresh copy, so the original Motion is left unchanged apart from the
    // spindle offset written back below. The caller's `copy` keeps the analysed copy alive.
    copy = std::make_unique<Motion>(motion);
    const int frames = analysis.Analyze(copy.get());
    qDebug() << "Analysis result: " << frames;
    // A spindle found by this analysis serves the next one.
    const XYZ::vector3 spindle = copy->pedalSpindleOffset();
    motion.setPedalSpindleOffset(spindle.x, spindle.y, spindle.z);
}

void PoseMeasurementTable::loadFirstColumn(std::unique_ptr<Motion> motion) {
    // Loading only stores the capture and resets its analysis with no crank attempts counted.
    // Nothing is written until the matching analyze call.
    firstColumn = std::move(motion);
    analyses[0].reset();
    analyses[0].crankAttempts = 0;
}

void PoseMeasurementTable::loadSecondColumn(std::unique_ptr<Motion> motion) {
    secondColumn = std::move(motion);
    analyses[1].reset();
    analyses[1].crankAttempts = 0;
}

void PoseMeasurementTable::analyzeFirstColumn() {
    if (firstColumn) {
        qDebug() << "\n\nAnalyzing Column One!!!!!!!!";
        std::unique_ptr<Motion> copy;
        // The copy is local and dropped when this block ends; only the values in analyses[0]
        // remain.
        analyzeCopy(*firstColumn, analyses[0], copy);
    }
    writeColumn(1, analyses[0]);
    // Column two may be a difference against column one, so it is recomputed as well.
    if (diffColumnOn()) analyzeSecondColumn();
}

// The second capture is analysed in both cases. The column shows either its values or, with the
// difference column on, the difference.
void PoseMeasurementTable::analyzeSecondColumn() {
    qDebug() << "\n\nAnalyzing Column Two!!!!!!!!";
    if (secondColumn) {
        const XYZ::vector3 spindle = secondColumn->pedalSpindleOffset();
        if (spindle.isValid()) qDebug() << "Pedal spindle offset X of column two: " << spindle.x;
        std::unique_ptr<Motion> copy;
        analyzeCopy(*secondColumn, analyses[1], copy);
    }
    if (diffColumnOn()) {
        writeDifferenceColumn();
    } else {
        writeColumn(2, analyses[1]);
    }
}

void PoseMeasurementTable::analyzeThirdColumn(Motion& live) {
    qDebug() << "\n\nAnalyzing Column Three!!!!!!!!";
    // The wait cursor of a capture start ends with its first analysis.
    if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    poseDynamics& analysis = analyses[2];
    analysis.reset();
    if (!live.pedalSpindleOffset().isValid()) qDebug() << "Pedal spindle not valid before calling analyze";
    // analysedCopy_ keeps the copy from the latest live analysis.
    analyzeCopy(live, analysis, analysedCopy_);

    CyclistMeasurementRange range;
    // The tilt is sent only with ranges shown and a finite high bound. It is converted from
    // radians to degrees, so 0.1 rad gives about 5.73.
    if (rangesShown && rangeTable_->findRange(kKneeTravelTilt, range) && std::isfinite(range.highBound)) {
        emit sigKneeTilt(analysis.kneeTravelTilt / (KZ::pi / 180.0), range.lowBound, range.highBound);
    }
    writeColumn(3, analysis);
    if (diffColumnOn()) analyzeSecondColumn();
}

void PoseMeasurementTable::clearThirdColumn() {
    // The same white unset text that valueCellText gives an unset value.
    const QString unset = cellText("white", notSetText());
    for (const auto& row : rows_) row->columnThreeLabel->setText(unset);
}

void PoseMeasurementTable::applyProfileChange(Motion& live) {
    // A changed range display rebuilds and lays out the whole table. Otherwise only the range
    // texts are refreshed.
    if (rangeDisplayOn() != rangesShown) {
        buildMeasurementTable();
        layoutMeasurementTable();
    } else {
        // The flexed-knee choice moves the knee bounds: ranges follow every change.
        renewRanges();
        if (rangesShown) {
            for (const auto& row : rows_) row->rangeLabel->setText(rangeText(row->code));
        }
    }
    // After a rebuild, so the new rows show the chosen group.
    fillMeasurementGroupCombo();
    // Columns three and two are analysed again so their colours follow the new ranges.
    analyzeThirdColumn(live);
    analyzeSecondColumn();
}

}  // namespace quarn
