#include "digitizing/pages/measurement_panels.h"

#include "core/app/display_profile.h"
#include "core/records/activity_kro_data.h"
#include "core/records/bike_frame.h"
#include "digitizing/pages/bike_component_widget.h"

#include <QLabel>
#include <QSpacerItem>
#include <QStringList>
#include <QTextEdit>
#include <QVBoxLayout>

namespace quarn {

MeasurementSetDisplayWidget::MeasurementSetDisplayWidget(const BikeMeasurementSet& measurementSet, QWidget* parent)
    : QFrame(parent), set(measurementSet) {
    buildRows();
}

void MeasurementSetDisplayWidget::buildRows() {
    const DisplayProfile* display = DisplayProfile::instance();
    const int displayClass = display->displayClass();
    setFixedHeight(displayClass == 1 || displayClass == 2 ? 70 : 90);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    picture.load(set.picture);
    auto* pictureLabel = new QLabel(this);
    const int pictureHeight = height() - 20;
    pictureLabel->setFixedHeight(pictureHeight);
    const QPixmap scaled =
        picture.isNull() ? QPixmap() : picture.scaledToHeight(pictureHeight, Qt::SmoothTransformation);
    pictureLabel->setPixmap(scaled);
    pictureLabel->setGeometry(10, 10, scaled.width(), pictureHeight);
    const int pw = pictureLabel->width();

    QStringList descriptions;
    int i = 0;
    for (const SessionMeasurement& measurement : set.measurements()) {
        const int y = 10 + 35 * i;
        auto* name = new QLabel(measurement.name, this);
        name->setToolTip(measurement.description);
        name->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        name->setGeometry(pw + 20, y, 275, 25);
        auto* value = new QLabel(measurement.valueText(), this);
        value->setGeometry(pw + 305, y, 70, 25);
        auto* unit = new QLabel(unitLabel(measurement.unitType()), this);
        unit->setGeometry(pw + 385, y, 50, 25);
        for (QLabel* label : {name, value, unit}) label->setFont(display->fontLarge);
        descriptions << measurement.description;
        ++i;
    }
    pictureLabel->setToolTip(descriptions.join(QStringLiteral("\n\n")));
}

KroMeasurementContainerWidget::KroMeasurementContainerWidget(ActivityKroData* kroRecord, BikeFrame* bikeFrame,
                                                             QWidget* parent)
    : QWidget(parent),
      record(kroRecord),
      frame(bikeFrame),
      table(std::make_unique<BikeMeasurementInit>(kroRecord, bikeFrame)),
      notes(kroRecord ? kroRecord->notes : QString()) {
    const int frameClass = table->frameClass();
    const bool road = frameClass == 0;
    const bool aero = frameClass == 1 || frameClass == 3;
    const bool mountain = frameClass == 2;

    // Sets in the order they are shown, each for the classes that show it.
    struct Shown {
        int set;
        bool shown;
    };
    const Shown order[] = {
        {0, true},  {2, true},         {1, true},      {3, true},      {14, aero},        {13, aero}, {15, aero},
        {11, aero}, {9, road || aero}, {8, true},      {5, true},      {4, road || aero}, {6, true},  {12, aero},
        {7, true},  {10, true},        {18, mountain}, {19, mountain}, {17, mountain},    {16, road},
    };
    columnLayout = new QVBoxLayout;
    for (const Shown& entry : order) {
        if (!entry.shown) continue;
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
    columnLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Maximum, QSizePolicy::Expanding));
    setLayout(columnLayout);
}

KroMeasurementContainerWidget::~KroMeasurementContainerWidget() = default;

}  // namespace quarn
