/*
 * Tests BikeComponentWidget, the editor for a record's BikeComponents, against a BikeFrame. The
 * frame's class decides the starting values and whether the Arm Pads group shows. The constructor
 * fills the editors from the record, or from the frame's defaults when there is no record.
 * updateUiFromData reloads the editors, updateDataFromUi writes them back, and valueChanged
 * reports edits. Further tests cover wheel scrolling only on the focused box, read-only disabling,
 * text contrast under the program's style sheet, and the names screen readers hear.
 */
#include "digitizing/pages/bike_component_widget.h"
#include "core/records/activity_kro_data.h"
#include "core/records/bike_frame.h"
#include "digitizing/pages/non_scroll_spin_box.h"
#include "foundation/constants.h"
#include "resources/resources.h"
#include "tests/support/contrast.h"
#include "tests/support/isolated_environment.h"
#include "tests/support/log_capture.h"
#include "tests/support/screen_reader_names.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QHash>
#include <QGroupBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <memory>

namespace quarn {
namespace {

// One BikeFrame with no client is shared by the whole fixture. frameOfClass changes its class in
// place and returns it, so every widget built from it sees the latest class.
class BikeComponentWidgetTest : public test::IsolatedTest {
protected:
    BikeFrame* frameOfClass(int frameClass) {
        frame.setFrameClass(frameClass);
        return &frame;
    }

    // These look editors up by object name, and findChild returns nullptr for an unknown name. The
    // tests use the result directly, so they depend on the widget's object names exactly as
    // written.
    static QSpinBox* intBox(const QWidget& w, const char* name) { return w.findChild<QSpinBox*>(name); }
    static QDoubleSpinBox* box(const QWidget& w, const char* name) { return w.findChild<QDoubleSpinBox*>(name); }
    static QLineEdit* edit(const QWidget& w, const char* name) { return w.findChild<QLineEdit*>(name); }

    // Finds the group by its visible title. isVisibleTo(&w) judges visibility relative to w, so
    // the check also works on a widget that was never shown, as in the no-frame test.
    static bool showsArmPads(const QWidget& w) {
        for (const QGroupBox* group : w.findChildren<QGroupBox*>()) {
            if (group->title() == QStringLiteral("Arm Pads")) return group->isVisibleTo(&w);
        }
        ADD_FAILURE() << "no Arm Pads group";
        return false;
    }

    BikeFrame frame{nullptr};
};

// One row per frame class, 0 to 4. Classes 1 and 3 show arm pads with a 0 spacer height. Only
// class 4 logs the "no bike frame" message, and its stem angle of 0 matches the widget built with
// no frame at all.
TEST_F(BikeComponentWidgetTest, StartsWithTheValuesOfTheFrameClass) {
    struct Case {
        int frameClass;
        int stemAngle;
        int stemLength;
        double stemHeight;
        double crankLength;
        double armPadHeight;
        bool armPads;
        bool loggedDefaults;
    };
    const Case cases[] = {
        {0, -6, 100, 20, 172.5, 5, false, false}, {1, -6, 100, 30, 172.5, 0, true, false},
        {2, 6, 75, 20, 175, 5, false, false},     {3, -6, 100, 30, 172.5, 0, true, false},
        {4, 0, 100, 20, 172.5, 5, false, true},
    };
    for (const Case& c : cases) {
        // A fresh capture for each row, so the log check sees only this widget's messages.
        test::LogCapture log;
        BikeComponentWidget w(nullptr, frameOfClass(c.frameClass), true);
        w.show();
        EXPECT_EQ(intBox(w, "stemAngleBox")->value(), c.stemAngle) << c.frameClass;
        EXPECT_EQ(intBox(w, "stemLengthBox")->value(), c.stemLength) << c.frameClass;
        EXPECT_DOUBLE_EQ(box(w, "stemHeightBox")->value(), c.stemHeight) << c.frameClass;
        EXPECT_DOUBLE_EQ(box(w, "crankLengthBox")->value(), c.crankLength) << c.frameClass;
        EXPECT_DOUBLE_EQ(box(w, "armPadHeightBox")->value(), c.armPadHeight) << c.frameClass;
        EXPECT_EQ(showsArmPads(w), c.armPads) << c.frameClass;
        // There is no record here, so the make fields start empty.
        EXPECT_TRUE(edit(w, "saddleMakeEdit")->text().isEmpty()) << c.frameClass;
        EXPECT_EQ(log.contains(QStringLiteral(
                      "No bike frame given to BikeComponentWidget::BikeComponentWidget using defaults.")),
                  c.loggedDefaults)
            << c.frameClass;
    }
}

TEST_F(BikeComponentWidgetTest, WithoutAFrameItUsesTheDefaults) {
    BikeComponentWidget w(nullptr, nullptr, true);
    EXPECT_EQ(intBox(w, "stemAngleBox")->value(), 0);
    EXPECT_FALSE(showsArmPads(w));
}

// Traces class 2 against a record with stray values. The stem angle -6.7 becomes -6, which is cut
// toward zero rather than rounded. The stem length 160 is held to 150 and crank length 100 is
// raised to 120. The arm-pad value 1e300 lands on 120. The unset stem height takes the class
// start, 20.
TEST_F(BikeComponentWidgetTest, ShowsARecordClampedCutAndWithStartingValuesForUnsetOnes) {
    ActivityKroData record(nullptr);
    BikeComponents& c = record.components;
    c.stemAngle = -6.7;
    c.stemLength = 160;
    c.stemHeight = KZ::unsetValue;
    c.crankLength = 100;
    c.armPadSpacerHeight = 1e300;
    c.shoeMake = QStringLiteral("Shoe Maker");
    c.handlebarModel = QStringLiteral("Aero");

    BikeComponentWidget w(&record, frameOfClass(2), false);
    EXPECT_EQ(intBox(w, "stemAngleBox")->value(), -6);
    EXPECT_EQ(intBox(w, "stemLengthBox")->value(), 150);
    EXPECT_DOUBLE_EQ(box(w, "stemHeightBox")->value(), 20);  // the class's start
    EXPECT_DOUBLE_EQ(box(w, "crankLengthBox")->value(), 120);
    EXPECT_DOUBLE_EQ(box(w, "armPadHeightBox")->value(), 120);
    EXPECT_EQ(edit(w, "shoeMakeEdit")->text(), QStringLiteral("Shoe Maker"));
    EXPECT_EQ(edit(w, "handlebarModelEdit")->text(), QStringLiteral("Aero"));

    // Values no int can hold and values that are not set never reach an int.
    c.stemAngle = KZ::unsetValue;
    c.stemLength = -1e12;
    // The unset stem angle falls back to class 2's start, 6. The length -1e12 is held to the box's
    // lower bound, 50, rather than being converted to an int.
    w.updateUiFromData(c);
    EXPECT_EQ(intBox(w, "stemAngleBox")->value(), 6);
    EXPECT_EQ(intBox(w, "stemLengthBox")->value(), 50);
}

// Class 3 with a record that sets only the stem angle and crank length. Each text field gets its
// own object name as its text, so any crossing of two fields would show up as a wrong string.
TEST_F(BikeComponentWidgetTest, StoresEveryEditorBackIntoTheComponents) {
    ActivityKroData record(nullptr);
    record.components.stemAngle = -6.7;
    record.components.crankLength = 177.5;
    BikeComponentWidget w(&record, frameOfClass(3), true);
    const char* const edits[] = {"handlebarMakeEdit", "handlebarModelEdit", "pedalMakeEdit",  "pedalModelEdit",
                                 "shoeMakeEdit",      "shoeModelEdit",      "saddleMakeEdit", "saddleModelEdit"};
    for (const char* name : edits) edit(w, name)->setText(QString::fromLatin1(name));
    box(w, "armPadHeightBox")->setValue(12.5);

    // back starts as a default BikeComponents, so every checked value must have come from the
    // widget. The unset stem length and height return as class 3's starts, 100 and 30, and -6.7
    // returns as -6.
    BikeComponents back;
    w.updateDataFromUi(back);
    EXPECT_DOUBLE_EQ(back.stemAngle, -6);
    EXPECT_DOUBLE_EQ(back.stemLength, 100);
    EXPECT_DOUBLE_EQ(back.stemHeight, 30);
    EXPECT_DOUBLE_EQ(back.crankLength, 177.5);
    EXPECT_DOUBLE_EQ(back.armPadSpacerHeight, 12.5);
    EXPECT_EQ(back.handlebarMake, QStringLiteral("handlebarMakeEdit"));
    EXPECT_EQ(back.handlebarModel, QStringLiteral("handlebarModelEdit"));
    EXPECT_EQ(back.pedalMake, QStringLiteral("pedalMakeEdit"));
    EXPECT_EQ(back.pedalModel, QStringLiteral("pedalModelEdit"));
    EXPECT_EQ(back.shoeMake, QStringLiteral("shoeMakeEdit"));
    EXPECT_EQ(back.shoeModel, QStringLiteral("shoeModelEdit"));
    EXPECT_EQ(back.saddleMake, QStringLiteral("saddleMakeEdit"));
    EXPECT_EQ(back.saddleModel, QStringLiteral("saddleModelEdit"));
}

TEST_F(BikeComponentWidgetTest, EveryChangeIsReportedButConstructionIsNot) {
    ActivityKroData record(nullptr);
    record.components.stemLength = 120;
    BikeComponentWidget w(&record, frameOfClass(0), true);
    w.show();
    // The spy is attached after construction and show(), so it counts only later changes. Three
    // edits, one each on an int box, a double box and a line edit, with one typed character, must
    // give exactly three signals.
    QSignalSpy changed(&w, &BikeComponentWidget::valueChanged);
    EXPECT_EQ(changed.count(), 0);

    intBox(w, "stemAngleBox")->setValue(4);
    box(w, "crankLengthBox")->setValue(170);
    QTest::keyClicks(edit(w, "pedalModelEdit"), QStringLiteral("X"));
    EXPECT_EQ(changed.count(), 3);

    BikeComponents other;
    other.stemLength = 90;
    w.updateUiFromData(other);  // a loaded record changes values too
    // Loading another record may change several editors, so only growth in the count is asserted,
    // not an exact number.
    EXPECT_GT(changed.count(), 3);
}

// Sends one wheel notch up to `target` and says whether it took the event.
bool wheelUp(QWidget* target) {
    // The angle delta of 120 is one standard wheel notch. The returned acceptance tells whether
    // the box kept the event or left it to propagate to its parent.
    const QPoint at(target->width() / 2, target->height() / 2);
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
    return event.isAccepted();
}

TEST_F(BikeComponentWidgetTest, TheWheelChangesOnlyTheFocusedBox) {
    BikeComponentWidget w(nullptr, frameOfClass(0), true);
    w.show();
    // Focus goes only to widgets of the active window, and it arrives through the window system.
    // That is why the code waits for activation here and uses qWaitFor after each setFocus.
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QSpinBox* length = intBox(w, "stemLengthBox");
    QDoubleSpinBox* crank = box(w, "crankLengthBox");

    EXPECT_FALSE(wheelUp(length));  // left to the scroll area
    EXPECT_FALSE(wheelUp(crank));
    EXPECT_EQ(length->value(), 100);
    EXPECT_DOUBLE_EQ(crank->value(), 172.5);
    EXPECT_FALSE(length->hasFocus());

    length->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return length->hasFocus(); }));
    // With focus, one notch steps the length from 100 to 105 and the crank from 172.5 to 175.
    // Without focus, neither value moves.
    EXPECT_TRUE(wheelUp(length));
    EXPECT_EQ(length->value(), 105);
    crank->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return crank->hasFocus(); }));
    wheelUp(crank);
    EXPECT_DOUBLE_EQ(crank->value(), 175);
}

TEST_F(BikeComponentWidgetTest, ReadOnlyTakesNoInput) {
    BikeComponentWidget w(nullptr, frameOfClass(1), false);
    w.show();
    w.setReadOnly(true);
    QSignalSpy changed(&w, &BikeComponentWidget::valueChanged);
    QList<QWidget*> editors;
    // All thirteen editors are looked up. The ASSERT stops the test before the loop below can
    // touch a missing one.
    for (const char* name : {"stemAngleBox", "stemLengthBox", "stemHeightBox", "handlebarMakeEdit",
                             "handlebarModelEdit", "crankLengthBox", "pedalMakeEdit", "pedalModelEdit", "shoeMakeEdit",
                             "shoeModelEdit", "saddleMakeEdit", "saddleModelEdit", "armPadHeightBox"}) {
        editors << w.findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(editors.back(), nullptr) << name;
    }
    for (QWidget* editor : editors) {
        EXPECT_FALSE(editor->isEnabled()) << editor->objectName().toStdString();
        // A disabled editor must swallow both typed digits and the Up key, leaving the spy at
        // zero. setReadOnly(false) must then enable every editor again.
        QTest::keyClicks(editor, QStringLiteral("7"));
        QTest::keyClick(editor, Qt::Key_Up);
    }
    EXPECT_EQ(changed.count(), 0);

    w.setReadOnly(false);
    for (QWidget* editor : editors) EXPECT_TRUE(editor->isEnabled()) << editor->objectName().toStdString();
}

// Shown but disabled (the Show Values panel), the fields stay readable under
// the program's style sheet: their text stands at 3:1 or more on their ground.
TEST_F(BikeComponentWidgetTest, DisabledFieldsKeepTheirTextReadable) {
    // The ":/" resources must be registered before the sheet can be opened. The sheet is applied
    // application-wide, and the inner block destroys the widget before the sheet is cleared at the
    // end.
    initResources();
    QFile sheet(QStringLiteral(":/QSS/style.qss"));
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
    {
        BikeComponents parts;
        parts.handlebarMake = QStringLiteral("Brelvik");
        ActivityKroData record(frameOfClass(2));
        record.components = parts;
        BikeComponentWidget w(&record, frameOfClass(2), true);
        w.resize(600, 700);
        w.show();
        w.setReadOnly(true);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        for (const char* name : {"stemAngleBox", "stemHeightBox", "crankLengthBox", "handlebarMakeEdit"}) {
            auto* field = w.findChild<QWidget*>(QLatin1String(name));
            ASSERT_NE(field, nullptr) << name;
            ASSERT_FALSE(field->isEnabled()) << name;
            const QImage image = field->grab().toImage();
            // The field's ground is the colour most of its inside shows.
            const QRect inside = image.rect().adjusted(4, 4, -4, -4);
            QHash<QRgb, int> counts;
            for (int y = inside.top(); y <= inside.bottom(); ++y)
                for (int x = inside.left(); x <= inside.right(); ++x) ++counts[image.pixel(x, y)];
            // Picks the most frequent colour. counts.value returns 0 for a key not in the hash, so
            // any counted colour beats the starting key. On a tie, the colour met first in hash
            // order stays.
            QRgb ground = 0;
            for (auto it = counts.cbegin(); it != counts.cend(); ++it)
                if (it.value() > counts.value(ground)) ground = it.key();
            // Requires the strongest contrast found against the ground, inside the inset, to reach
            // 3:1.
            EXPECT_GE(test::strongestContrast(image, inside, QColor(ground)), 3.0)
                << name << " on " << QColor(ground).name().toStdString();
        }
    }
    qApp->setStyleSheet(QString());
}

// A label that stands in several part boxes ("Make") names each field with its
// part, so no two fields are heard alike.
TEST_F(BikeComponentWidgetTest, ScreenReadersNameEachFieldByItsOwnLabel) {
    // Each expected name joins the group title and the field label, for example "Shoes Model".
    // namingFaults then reports any further naming problem across the whole widget, each as its
    // own failure.
    BikeComponentWidget w(nullptr, frameOfClass(1), false);
    w.show();
    const struct {
        const char* field;
        const char* name;
    } cases[] = {{"stemAngleBox", "Stem Angle"},
                 {"stemLengthBox", "Stem Length"},
                 {"stemHeightBox", "Stem Spacer Height"},
                 {"handlebarMakeEdit", "Handlebar Make"},
                 {"handlebarModelEdit", "Handlebar Model"},
                 {"crankLengthBox", "Crank Length"},
                 {"shoeModelEdit", "Shoes Model"},
                 {"armPadHeightBox", "Arm Pads Spacer Height"}};
    for (const auto& c : cases) {
        auto* field = w.findChild<QWidget*>(QLatin1String(c.field));
        ASSERT_NE(field, nullptr) << c.field;
        EXPECT_EQ(QAccessible::queryAccessibleInterface(field)->text(QAccessible::Name), QLatin1String(c.name))
            << c.field;
    }
    for (const std::string& fault : test::namingFaults(w)) ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace quarn
