/*
 * Builds the components editor as a scrollable form of spin boxes and line edits, fills it with
 * starting values picked by the bike frame's class and then with the record's values, and relays
 * every edit as one valueChanged signal. The constructor's order matters: buildEditors creates the
 * editors that buildForm lays out, and both rounds of filling run before connectEditors, so
 * construction itself emits nothing. Afterwards, values move only through updateUiFromData and
 * updateDataFromUi, between the editors and a BikeComponents the caller holds. The arm pad box
 * exists on every frame but is laid out only on time-trial and triathlon frames.
 */
#include "digitizing/pages/bike_component_widget.h"

#include "core/app/display_profile.h"
#include "core/records/activity_kro_data.h"
#include "core/records/bike_components.h"
#include "core/records/bike_frame.h"
#include "digitizing/pages/non_scroll_spin_box.h"
#include "platform/gui/app_style.h"
#include "platform/gui/control_names.h"

#include <QDebug>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <cmath>

namespace quarn {

namespace {

// These are compared with BikeFrame::frameClass(). Class 0 has its own case in startingValuesFor,
// and -1 stands for a missing frame.
constexpr int kTimeTrial = 1;
constexpr int kMountainBike = 2;
constexpr int kTriathlon = 3;

// Every section of the form is one of these flat groups, set in the profile's medium bold font.
QGroupBox* makeGroup(const QString& title) {
    auto* group = new QGroupBox(title);
    group->setObjectName(QStringLiteral("flatGroupBox"));
    group->setFlat(true);
    group->setFont(DisplayProfile::instance()->boldFontMedium);
    return group;
}

// A field's label, tied to it so that a screen reader names the field by the
// label and not by its group's title.
QLabel* makeLabel(const QString& text, QWidget* field) {
    auto* label = new QLabel(text);
    label->setFont(DisplayProfile::instance()->fontNormal);
    label->setBuddy(field);
    return label;
}

// This serves both the whole-number and the decimal spin box, since each has setRange and
// setSingleStep. On a whole-number box the double bounds are converted to int.
template <class Box>
Box* makeBox(const char* name, double minimum, double maximum, double step) {
    auto* box = new Box;
    box->setObjectName(QLatin1String(name));
    box->setFont(DisplayProfile::instance()->fontNormal);
    box->setFocusPolicy(Qt::StrongFocus);  // never focused by the wheel
    box->setRange(minimum, maximum);
    box->setSingleStep(step);
    return box;
}

// A step of 2.5 with one decimal shows starting values such as 172.5 exactly.
NonScrollDoubleSpinBox* makeMillimetreBox(const char* name, double minimum, double maximum) {
    auto* box = makeBox<NonScrollDoubleSpinBox>(name, minimum, maximum, 2.5);
    box->setDecimals(1);
    return box;
}

// The shoe and saddle edits pass false, so they keep the font they inherit.
QLineEdit* makeEdit(const char* name, bool normalFont) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    if (normalFont) edit->setFont(DisplayProfile::instance()->fontNormal);
    return edit;
}

// "Make" and "Model" side by side.
QGroupBox* makeMakeModelGroup(const QString& title, QLineEdit* make, QLineEdit* model) {
    QGroupBox* group = makeGroup(title);
    auto* grid = new QGridLayout(group);
    grid->addWidget(makeLabel(BikeComponentWidget::tr("Make"), make), 0, 0, 1, 2);
    grid->addWidget(make, 0, 2, 1, 3);
    grid->addWidget(makeLabel(BikeComponentWidget::tr("Model"), model), 0, 5, 1, 2);
    grid->addWidget(model, 0, 7, 1, 3);
    return group;
}

// One label and one box that takes the room, with a spacer after it.
QGroupBox* makeSingleBoxGroup(const QString& title, const QString& label, QWidget* box) {
    QGroupBox* group = makeGroup(title);
    auto* row = new QHBoxLayout(group);
    row->addWidget(makeLabel(label, box));
    row->addWidget(box, 1);
    row->addItem(new QSpacerItem(50, 0, QSizePolicy::Expanding, QSizePolicy::Expanding));
    return group;
}

// A stored whole-number value as the box can show it: cut toward zero and
// clamped first, so no value is ever converted out of an int's range.
int wholeValue(double value, const QSpinBox* box) {
    // For example, on the stem length box (50 to 150), 97.9 becomes 97 and 400 becomes 150; on the
    // stem angle box, -6.7 becomes -6. Non-finite values never reach here from updateUiFromData,
    // because it substitutes the starting value first.
    return static_cast<int>(std::trunc(qBound<double>(box->minimum(), value, box->maximum())));
}

}  // namespace

// `starting` is computed in the initializer list from the parameter, so it is ready before
// showStartingValues uses it.
BikeComponentWidget::BikeComponentWidget(const ActivityKroData* record, const BikeFrame* bikeFrame, bool resizable,
                                         QWidget* parent)
    : QWidget(parent), bikeFrame(bikeFrame), starting(startingValuesFor(bikeFrame)) {
    platform::applyWidgetStyle(*this, QStringLiteral("fusion"));
    buildEditors();

    // A missing frame gives -1, which matches neither class, so the arm pads stay hidden.
    const int frameClass = bikeFrame ? bikeFrame->frameClass() : -1;
    scrollArea = new QScrollArea;
    platform::applyWidgetStyle(*scrollArea, QStringLiteral("fusion"));
    scrollArea->setWidgetResizable(true);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setWidget(buildForm(frameClass == kTimeTrial || frameClass == kTriathlon));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(scrollArea);

    // Starting values are shown first; the record then overrides them. Any record value that is
    // not finite falls back to the same starting value inside updateUiFromData.
    showStartingValues();
    if (record) updateUiFromData(record->components);
    if (!resizable) scrollArea->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Connecting last means neither round of filling above reaches valueChanged.
    connectEditors();
    platform::nameFieldsByLabels(*this);
}

// Field order is angle, length, spacer height, crank length and arm pad height. For example, a
// mountain bike starts at 6, 75, 20, 175 and 5. Time-trial and triathlon frames share the same
// values, with an arm pad height of 0. A null frame or an unknown class takes the default case and
// logs a debug line.
BikeComponentWidget::StartingValues BikeComponentWidget::startingValuesFor(const BikeFrame* bikeFrame) {
    switch (bikeFrame ? bikeFrame->frameClass() : -1) {
        case 0:
            return {-6, 100, 20, 172.5, 5};
        case kTimeTrial:
        case kTriathlon:
            return {-6, 100, 30, 172.5, 0};
        case kMountainBike:
            return {6, 75, 20, 175, 5};
        default:
            qDebug() << "No bike frame given to BikeComponentWidget::BikeComponentWidget using defaults.";
            return {0, 100, 20, 172.5, 5};
    }
}

// These ranges also bound what updateUiFromData can show: angle -30 to 30 in steps of 1, length 50
// to 150 in steps of 5, both spacer heights 0 to 120, and crank 120 to 200.
void BikeComponentWidget::buildEditors() {
    stemAngleBox = makeBox<NonScrollSpinBox>("stemAngleBox", -30, 30, 1);
    // Its label says "Angle" only; the box around it says whose.
    stemAngleBox->setAccessibleName(tr("Stem Angle"));
    stemLengthBox = makeBox<NonScrollSpinBox>("stemLengthBox", 50, 150, 5);
    stemHeightBox = makeMillimetreBox("stemHeightBox", 0, 120);
    handlebarMakeEdit = makeEdit("handlebarMakeEdit", true);
    handlebarModelEdit = makeEdit("handlebarModelEdit", true);
    crankLengthBox = makeMillimetreBox("crankLengthBox", 120, 200);
    pedalMakeEdit = makeEdit("pedalMakeEdit", true);
    pedalModelEdit = makeEdit("pedalModelEdit", true);
    shoeMakeEdit = makeEdit("shoeMakeEdit", false);
    shoeModelEdit = makeEdit("shoeModelEdit", false);
    saddleMakeEdit = makeEdit("saddleMakeEdit", false);
    saddleModelEdit = makeEdit("saddleModelEdit", false);
    armPadHeightBox = makeMillimetreBox("armPadHeightBox", 0, 120);
}

// A column span of -1 stretches each group to the grid's last column. Without arm pads, rows 5 to
// 7 stay empty.
QWidget* BikeComponentWidget::buildForm(bool withArmPads) {
    QGroupBox* stem = makeGroup(tr("Stem"));
    auto* stemGrid = new QGridLayout(stem);
    stemGrid->addWidget(makeLabel(tr("Angle"), stemAngleBox), 0, 0, 1, 3);
    stemGrid->addWidget(stemAngleBox, 0, 3, 1, 3);
    stemGrid->addWidget(makeLabel(tr("Length"), stemLengthBox), 0, 6, 1, 3);
    stemGrid->addWidget(stemLengthBox, 0, 9, 1, 3);
    stemGrid->addWidget(makeLabel(tr("Spacer Height"), stemHeightBox), 1, 0, 1, 3);
    stemGrid->addWidget(stemHeightBox, 1, 3, 1, 9);

    auto* form = new QWidget;
    auto* grid = new QGridLayout(form);
    grid->addWidget(stem, 0, 0, 3, -1);
    grid->addWidget(makeMakeModelGroup(tr("Handlebar"), handlebarMakeEdit, handlebarModelEdit), 3, 0, 2, -1);
    QGroupBox* armPads = makeSingleBoxGroup(tr("Arm Pads"), tr("Spacer Height"), armPadHeightBox);
    if (withArmPads) {
        grid->addWidget(armPads, 5, 0, 3, -1);
    } else {
        // Kept for its value, never shown.
        armPads->setParent(form);
        armPads->hide();
    }
    grid->addWidget(makeSingleBoxGroup(tr("Crank"), tr("Length"), crankLengthBox), 8, 0, 2, -1);
    grid->addWidget(makeMakeModelGroup(tr("Pedals"), pedalMakeEdit, pedalModelEdit), 10, 0, 2, -1);
    grid->addWidget(makeMakeModelGroup(tr("Shoes"), shoeMakeEdit, shoeModelEdit), 12, 0, 2, -1);
    grid->addWidget(makeMakeModelGroup(tr("Saddle"), saddleMakeEdit, saddleModelEdit), 14, 0, 2, -1);
    return form;
}

// setValue clamps to each box's range, so a starting value outside it would show as the nearest
// bound.
void BikeComponentWidget::showStartingValues() {
    stemAngleBox->setValue(starting.stemAngle);
    stemLengthBox->setValue(starting.stemLength);
    stemHeightBox->setValue(starting.stemHeight);
    crankLengthBox->setValue(starting.crankLength);
    armPadHeightBox->setValue(starting.armPadHeight);
}

// QOverload picks the numeric valueChanged overload. Each editor signal drives the widget's own
// argument-free signal, and the value it carries is dropped.
void BikeComponentWidget::connectEditors() {
    for (QSpinBox* box : {stemAngleBox, stemLengthBox}) {
        connect(box, QOverload<int>::of(&QSpinBox::valueChanged), this, &BikeComponentWidget::valueChanged);
    }
    for (QDoubleSpinBox* box : {stemHeightBox, crankLengthBox, armPadHeightBox}) {
        connect(box, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &BikeComponentWidget::valueChanged);
    }
    for (QLineEdit* edit : {handlebarMakeEdit, handlebarModelEdit, pedalMakeEdit, pedalModelEdit, shoeMakeEdit,
                            shoeModelEdit, saddleMakeEdit, saddleModelEdit}) {
        connect(edit, &QLineEdit::textChanged, this, &BikeComponentWidget::valueChanged);
    }
}

// The list also holds armPadHeightBox, so the hidden box is disabled too.
void BikeComponentWidget::setReadOnly(bool readOnly) {
    for (QWidget* editor : std::initializer_list<QWidget*>{stemAngleBox, stemLengthBox, stemHeightBox,
                                                           handlebarMakeEdit, handlebarModelEdit, crankLengthBox,
                                                           pedalMakeEdit, pedalModelEdit, shoeMakeEdit, shoeModelEdit,
                                                           saddleMakeEdit, saddleModelEdit, armPadHeightBox}) {
        editor->setEnabled(!readOnly);
    }
}

// `stored` replaces NaN or an infinity with the starting value. For example, a road frame with an
// unset crank length shows 172.5. The two whole-number boxes go through wholeValue; the decimal
// boxes clamp the value themselves when it is set.
void BikeComponentWidget::updateUiFromData(const BikeComponents& c) {
    const auto stored = [](double value, double startingValue) { return std::isfinite(value) ? value : startingValue; };
    stemAngleBox->setValue(wholeValue(stored(c.stemAngle, starting.stemAngle), stemAngleBox));
    stemLengthBox->setValue(wholeValue(stored(c.stemLength, starting.stemLength), stemLengthBox));
    stemHeightBox->setValue(stored(c.stemHeight, starting.stemHeight));
    handlebarMakeEdit->setText(c.handlebarMake);
    handlebarModelEdit->setText(c.handlebarModel);
    crankLengthBox->setValue(stored(c.crankLength, starting.crankLength));
    pedalMakeEdit->setText(c.pedalMake);
    pedalModelEdit->setText(c.pedalModel);
    shoeMakeEdit->setText(c.shoeMake);
    shoeModelEdit->setText(c.shoeModel);
    saddleMakeEdit->setText(c.saddleMake);
    saddleModelEdit->setText(c.saddleModel);
    armPadHeightBox->setValue(stored(c.armPadSpacerHeight, starting.armPadHeight));
}

// The stem angle and length come from int boxes, so they are stored as whole numbers. The arm pad
// height is written even when its box is hidden, holding either its starting value or the loaded
// one.
void BikeComponentWidget::updateDataFromUi(BikeComponents& c) const {
    c.stemAngle = stemAngleBox->value();
    c.stemLength = stemLengthBox->value();
    c.stemHeight = stemHeightBox->value();
    c.handlebarMake = handlebarMakeEdit->text();
    c.handlebarModel = handlebarModelEdit->text();
    c.crankLength = crankLengthBox->value();
    c.pedalMake = pedalMakeEdit->text();
    c.pedalModel = pedalModelEdit->text();
    c.shoeMake = shoeMakeEdit->text();
    c.shoeModel = shoeModelEdit->text();
    c.saddleMake = saddleMakeEdit->text();
    c.saddleModel = saddleModelEdit->text();
    c.armPadSpacerHeight = armPadHeightBox->value();
}

}  // namespace quarn
