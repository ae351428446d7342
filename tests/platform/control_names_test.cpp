/*
 * Tests nameFieldsByLabels. It walks a page's layouts and gives each unnamed field the text of the
 * label beside or above it as its accessible name. Names are read back as a screen reader would
 * announce them, and namingFaults checks the finished page. partBox builds the case where one
 * label text, such as Make, repeats across several group boxes; there each field's name must start
 * with its box title. The last test covers labels the walk must leave as they are: one already
 * tied to a buddy, and one beside a push button.
 */
#include "platform/gui/control_names.h"

#include "tests/support/screen_reader_names.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

using quarn::platform::nameFieldsByLabels;
using quarn::test::heard;

// Uses the announced name rather than accessibleName() alone. That is why a field in a titled
// group box is already heard by that title before the walk.
QString nameOf(QWidget* widget) {
    return heard(*widget, QAccessible::Name);
}

// A part box as the bike components editor builds it: "Make" and "Model",
// each beside its field.
QGroupBox* partBox(const QString& title, QLineEdit* make, QLineEdit* model) {
    auto* box = new QGroupBox(title);
    auto* grid = new QGridLayout(box);
    // The label ends in column 1 and its field begins in column 2. The walk must pair cells that
    // span several columns.
    grid->addWidget(new QLabel(QStringLiteral("Make")), 0, 0, 1, 2);
    grid->addWidget(make, 0, 2, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Model")), 0, 5, 1, 2);
    grid->addWidget(model, 0, 7, 1, 3);
    return box;
}

TEST(ControlNames, AFieldIsNamedByTheLabelBesideOrAboveIt) {
    QWidget page;
    auto* grid = new QGridLayout(&page);
    auto* beside = new QSpinBox;
    auto* above = new QLineEdit;
    auto* tick = new QCheckBox;
    auto* notes = new QTextEdit;
    // The label spans columns 0 to 7 and the spin box starts at 9. Column 8 stays empty, so
    // "beside" has to cross a gap in the row.
    grid->addWidget(new QLabel(QStringLiteral("Number of Seconds: ")), 0, 0, 1, 8);
    grid->addWidget(beside, 0, 9, 1, 6);
    grid->addWidget(new QLabel(QStringLiteral("Watts: ")), 1, 0);
    // The Watts label is in row 1 and its field is directly below it in row 2: this is the
    // label-above case.
    grid->addWidget(above, 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("Use High Contrast: ")), 3, 0);
    grid->addWidget(tick, 3, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Notes:")));
    row->addWidget(notes);
    // Label and field sit in a nested row layout, so the walk must go down into child layouts.
    grid->addLayout(row, 4, 0, 1, 2);
    for (QWidget* field : {static_cast<QWidget*>(beside), static_cast<QWidget*>(above),
                           static_cast<QWidget*>(tick), static_cast<QWidget*>(notes)})
        EXPECT_TRUE(nameOf(field).isEmpty()) << "named before the walk";

    nameFieldsByLabels(page);
    EXPECT_EQ(nameOf(beside), "Number of Seconds: ");
    EXPECT_EQ(nameOf(above), "Watts: ");
    EXPECT_EQ(nameOf(tick), "Use High Contrast: ");
    EXPECT_EQ(nameOf(notes), "Notes:");
    // Each fault is reported as its own failure, which names every badly named control.
    for (const std::string& fault : quarn::test::namingFaults(page)) ADD_FAILURE() << fault;
}

TEST(ControlNames, OneLabelTextOverSeveralFieldsTakesEachFieldsBoxTitle) {
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    QLineEdit* makes[3] = {new QLineEdit, new QLineEdit, new QLineEdit};
    QLineEdit* models[3] = {new QLineEdit, new QLineEdit, new QLineEdit};
    const QString parts[3] = {QStringLiteral("Front Derailleur"), QStringLiteral("Rear Derailleur"),
                              QStringLiteral("Pedals")};
    for (int i = 0; i < 3; ++i) column->addWidget(partBox(parts[i], makes[i], models[i]));
    auto* own = new QLineEdit;
    own->setAccessibleName(QStringLiteral("Saddle Make"));
    column->addWidget(partBox(QStringLiteral("Saddle"), own, new QLineEdit));
    // Before the walk every Make field is heard by its box title alone. This is why the repeated
    // labels need the walk to add "Make" or "Model".
    EXPECT_EQ(nameOf(makes[0]), parts[0]) << "named by its box alone before the walk";

    nameFieldsByLabels(page);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(nameOf(makes[i]), parts[i] + " Make");
        EXPECT_EQ(nameOf(models[i]), parts[i] + " Model");
    }
    EXPECT_EQ(nameOf(own), "Saddle Make") << "a name of its own stays";
    const std::vector<std::string> faults = quarn::test::namingFaults(page);
    // The streamed message is evaluated only when the expectation fails, so front() is never
    // called on an empty vector.
    EXPECT_TRUE(faults.empty()) << faults.front();
}

TEST(ControlNames, LabelsBesideButtonsOrTiedAlreadyAreLeftAlone) {
    QWidget page;
    auto* grid = new QGridLayout(&page);
    auto* tiedLabel = new QLabel(QStringLiteral("Title:"));
    auto* tiedField = new QLineEdit;
    auto* other = new QLineEdit;
    tiedLabel->setBuddy(tiedField);
    grid->addWidget(tiedLabel, 0, 0);
    grid->addWidget(other, 0, 1);
    grid->addWidget(tiedField, 1, 1);
    auto* buttonLabel = new QLabel(QStringLiteral("Shop Logo"));
    grid->addWidget(buttonLabel, 2, 0);
    grid->addWidget(new QPushButton(QStringLiteral("Browse")), 2, 1);
    auto* combo = new QComboBox;
    grid->addWidget(combo, 3, 1);

    nameFieldsByLabels(page);
    // The tied label keeps its buddy even though another field sits right beside it.
    EXPECT_EQ(tiedLabel->buddy(), tiedField);
    EXPECT_TRUE(nameOf(other).isEmpty());
    // Nor is the combo box in the row below taken as this label's field.
    EXPECT_EQ(buttonLabel->buddy(), nullptr) << "a button names itself, nor is the field below taken";
}

}  // namespace
