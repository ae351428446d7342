/*
 * Lays out the fit measurements of one Kro activity. A panel copies one BikeMeasurementSet and
 * puts it in a grid: the picture sits in column 0 across every row, and each measurement gets a
 * row in columns 1 to 3. The container builds a BikeMeasurementInit from the record and the frame,
 * and its frame class decides which panels are stacked and in what fixed order. Below the panels
 * come the notes and the components. Panels are stored by set number, so a caller can reach any of
 * them through panel().
 */
#include "digitizing/pages/measurement_panels.h"

#include "core/app/display_profile.h"
#include "core/records/activity_kro_data.h"
#include "core/records/bike_frame.h"
#include "digitizing/pages/bike_component_widget.h"
#include "platform/gui/control_names.h"

#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QStringList>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace quarn {

MeasurementSetDisplayWidget::MeasurementSetDisplayWidget(const BikeMeasurementSet& measurementSet, QWidget* parent)
    : QFrame(parent), set(measurementSet) {
    buildRows();
}

void MeasurementSetDisplayWidget::buildRows() {
    const DisplayProfile* display = DisplayProfile::instance();
    const int displayClass = display->displayClass();
    // The picture keeps its size; the rows take the height their texts need, so
    // a long name wraps onto a second line instead of running under the next row.
    const int pictureHeight = (displayClass == 1 || displayClass == 2 ? 70 : 90) - 20;
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);

    picture.load(set.picture);
    auto* pictureLabel = new QLabel(this);
    // A picture that fails to load becomes an empty pixmap, so its label is zero wide but still
    // pictureHeight tall.
    const QPixmap scaled =
        picture.isNull() ? QPixmap() : picture.scaledToHeight(pictureHeight, Qt::SmoothTransformation);
    pictureLabel->setPixmap(scaled);
    pictureLabel->setFixedSize(scaled.width(), pictureHeight);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(10);
    // The span is at least one row, so a set with no measurements still places its picture. With
    // four measurements, the picture spans rows 0 to 3.
    grid->addWidget(pictureLabel, 0, 0, std::max(1, static_cast<int>(set.measurements().size())), 1,
                    Qt::AlignTop | Qt::AlignLeft);
    // Only the name column stretches, so each value and unit stay close together at the right.
    grid->setColumnStretch(1, 1);

    QStringList descriptions;
    int row = 0;
    for (const SessionMeasurement& measurement : set.measurements()) {
        auto* name = new QLabel(measurement.name, this);
        name->setToolTip(measurement.description);
        name->setWordWrap(true);
        auto* value = new QLabel(measurement.valueText(), this);
        value->setAlignment(Qt::AlignRight | Qt::AlignTop);
        auto* unit = new QLabel(unitLabel(measurement.unitType()), this);
        for (QLabel* label : {name, value, unit}) label->setFont(display->fontLarge);
        grid->addWidget(name, row, 1, Qt::AlignTop);
        grid->addWidget(value, row, 2, Qt::AlignTop);
        grid->addWidget(unit, row, 3, Qt::AlignTop);
        descriptions << measurement.description;
        ++row;
    }
    // The picture's tooltip joins every description with a blank line between them, while each
    // name label shows only its own.
    pictureLabel->setToolTip(descriptions.join(QStringLiteral("\n\n")));
}

KroMeasurementContainerWidget::KroMeasurementContainerWidget(ActivityKroData* kroRecord, BikeFrame* bikeFrame,
                                                             QWidget* parent)
    : QWidget(parent),
      record(kroRecord),
      frame(bikeFrame),
      table(std::make_unique<BikeMeasurementInit>(kroRecord, bikeFrame)),
      notes(kroRecord ? kroRecord->notes : QString()) {
    // Any class other than 0 to 3 matches none of the flags and shows only the sets marked true.
    const int frameClass = table->frameClass();
    const bool road = frameClass == 0;
    const bool aero = frameClass == 1 || frameClass == 3;
    const bool mountain = frameClass == 2;

    // Sets in the order they are shown, each for the classes that show it.
    struct Shown {
        int set;
        bool shown;
    };
    // Counting the entries: road shows 12 sets, aero 16, mountain 12, and any other class the 9
    // sets marked true.
    const Shown order[] = {
        {0, true},  {2, true},         {1, true},      {3, true},      {14, aero},        {13, aero}, {15, aero},
        {11, aero}, {9, road || aero}, {8, true},      {5, true},      {4, road || aero}, {6, true},  {12, aero},
        {7, true},  {10, true},        {18, mountain}, {19, mountain}, {17, mountain},    {16, road},
    };
    columnLayout = new QVBoxLayout;
    for (const Shown& entry : order) {
        if (!entry.shown) continue;
        // The index is the set number, not the position in the column. Sets that are not shown
        // keep the null from the field's initializer, which is what panel() returns for them.
        panels[entry.set] = new MeasurementSetDisplayWidget(table->set(entry.set), this);
        columnLayout->addWidget(panels[entry.set]);
    }

    notesLabel = new QLabel(tr("Notes: "), this);
    notesView = new QTextEdit(this);
    notesView->setReadOnly(true);
    notesView->setFixedHeight(100);
    notesView->setPlainText(notes);
    components = new BikeComponentWidget(record, frame, true, this);
    components->setReadOnly(true);
    columnLayout->addWidget(notesLabel);
    columnLayout->addWidget(notesView);
    columnLayout->addWidget(components);
    // The spacer takes any spare height, so the panels stay packed at the top.
    columnLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Maximum, QSizePolicy::Expanding));
    setLayout(columnLayout);
    // This runs over the finished widget, so it must come after every label and field has been
    // added.
    platform::nameFieldsByLabels(*this);
}

KroMeasurementContainerWidget::~KroMeasurementContainerWidget() = default;

}  // namespace quarn
