// The measurement panels and the comparison of two Kro activities.

#include "core/app/display_profile.h"
#include "digitizing/pages/activity_kro_compare.h"
#include "digitizing/pages/measurement_panels.h"
#include "tests/digitizing/pages/kro_page_fixture.h"
#include "tests/support/screen_reader_names.h"
#include "tests/support/whole_text.h"

#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QTest>
#include <QTextEdit>

namespace quarn::test {
namespace {

class KroCompare : public KroPageTest {
protected:
    // One test writes the display class into the shared profile; restoring it here keeps that
    // change from reaching later tests.
    void TearDown() override {
        DisplayProfile::instance()->displayClassValue = savedDisplayClass;
        KroPageTest::TearDown();
    }

    // The sets of a column's panels, top to bottom.
    static std::vector<int> panelOrder(const KroMeasurementContainerWidget& column) {
        // The layout is walked top to bottom and each widget is matched against every set's panel;
        // non-panel items such as the notes label match none and are skipped.
        std::vector<int> order;
        QLayout* layout = column.layout();
        for (int i = 0; i < layout->count(); ++i) {
            QWidget* widget = layout->itemAt(i)->widget();
            for (int set = 0; set < BikeMeasurementInit::setCount; ++set) {
                if (widget && widget == column.panel(set)) order.push_back(set);
            }
        }
        return order;
    }

    int savedDisplayClass = DisplayProfile::instance()->displayClassValue;
    ActivityKroData record{&frame};
};

TEST_F(KroCompare, EachClassShowsItsPanelsInOrderThenNotesAndComponents) {
    struct Case {
        int frameClass;
        std::vector<int> order;
    };
    // All classes start with sets 0, 2, 1, 3; classes 1 and 3 expect the same sixteen panels, and
    // class 4 the fewest, nine.
    const std::vector<Case> cases = {
        {0, {0, 2, 1, 3, 9, 8, 5, 4, 6, 7, 10, 16}},
        {1, {0, 2, 1, 3, 14, 13, 15, 11, 9, 8, 5, 4, 6, 12, 7, 10}},
        {2, {0, 2, 1, 3, 8, 5, 6, 7, 10, 18, 19, 17}},
        {3, {0, 2, 1, 3, 14, 13, 15, 11, 9, 8, 5, 4, 6, 12, 7, 10}},
        {4, {0, 2, 1, 3, 8, 5, 6, 7, 10}},
    };
    record.notes = QStringLiteral("New stem");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameClass);
        frame.setFrameClass(c.frameClass);
        KroMeasurementContainerWidget column(&record, &frame);
        EXPECT_EQ(panelOrder(column), c.order);
        // After the panels: the notes label, the notes and the components.
        QLayout* layout = column.layout();
        // panelOrder found every panel, so the notes label follows directly at index order.size().
        const int notesAt = static_cast<int>(c.order.size());
        auto* label = qobject_cast<QLabel*>(layout->itemAt(notesAt)->widget());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QStringLiteral("Notes: "));
        auto* notes = qobject_cast<QTextEdit*>(layout->itemAt(notesAt + 1)->widget());
        ASSERT_NE(notes, nullptr);
        EXPECT_EQ(notes->toPlainText(), record.notes);
        EXPECT_TRUE(notes->isReadOnly());
    }
}

TEST_F(KroCompare, PanelPicturesFollowTheDisplayClass) {
    for (int displayClass : {0, 1, 2, 3}) {
        SCOPED_TRACE(displayClass);
        DisplayProfile::instance()->displayClassValue = displayClass;
        KroMeasurementContainerWidget column(&record, &frame);
        // Set 6 appears in every class's expected order, so this panel exists whatever the frame
        // class is.
        MeasurementSetDisplayWidget* panel = column.panel(6);  // frame stack and reach: two rows
        ASSERT_NE(panel, nullptr);

        const QList<QLabel*> labels = panel->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_EQ(labels.size(), 7);  // the picture, then name, value and unit per row
        QLabel* picture = labels[0];
        // Display classes 1 and 2 give a 50-pixel picture; the others give 70.
        EXPECT_EQ(picture->height(), displayClass == 1 || displayClass == 2 ? 50 : 70);
        EXPECT_GT(picture->width(), 0);
        EXPECT_EQ(labels[2]->text(), QStringLiteral("N/A"));  // nothing measured yet
        // labels[1] and labels[4] are the two row names, so the picture's tooltip joins both
        // names' tooltips with a blank line between them.
        EXPECT_EQ(picture->toolTip(), labels[1]->toolTip() + QStringLiteral("\n\n") + labels[4]->toolTip());
    }
}

TEST_F(KroCompare, EveryNameValueAndUnitReadsWholeWithoutOverlapping) {
    ActivityKroData old(&frame);
    frame.setFrameClass(1);  // the most panels
    ActivityKroCompare compare(&record, &old, &frame);
    compare.resize(1200, 570);  // as on a 1280 x 720 screen
    compare.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&compare));
    for (QScrollArea* area : {compare.oldArea(), compare.currentArea()}) {
        for (int set = 0; set < BikeMeasurementInit::setCount; ++set) {
            const auto* column = qobject_cast<KroMeasurementContainerWidget*>(area->widget());
            ASSERT_NE(column, nullptr);
            MeasurementSetDisplayWidget* panel = column->panel(set);
            if (!panel) continue;
            const QList<QLabel*> labels = panel->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
            // Index 0, the picture, is skipped; each row has three labels, so i + 3 is the same
            // kind of label one row down.
            for (int i = 1; i < labels.size(); ++i) {
                EXPECT_TRUE(showsWholeText(*labels[i])) << wholeTextReport(*labels[i]);
                EXPECT_TRUE(panel->rect().contains(labels[i]->geometry())) << wholeTextReport(*labels[i]);
                // A row's name ends above the next row's name.
                if (i + 3 < labels.size()) {
                    EXPECT_LE(labels[i]->geometry().bottom(), labels[i + 3]->y()) << wholeTextReport(*labels[i]);
                }
            }
        }
    }
    // Each column's notes are heard by their label; the window says what it is for.
    for (const std::string& fault : namingFaults(compare)) ADD_FAILURE() << fault;
    EXPECT_EQ(compare.windowTitle(), QStringLiteral("Compare Kro Values"));
}

TEST_F(KroCompare, WithoutAnOldKroTheOldSideAsksForOne) {
    // Neither an old record nor an old frame is given, yet the current side still builds a full
    // column.
    ActivityKroCompare compare(&record, nullptr, nullptr);
    auto* label = qobject_cast<QLabel*>(compare.oldArea()->widget());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Please load an Old Kro"));
    EXPECT_EQ(compare.oldTitleLabel()->text(), QStringLiteral("Old Kro"));
    EXPECT_NE(qobject_cast<KroMeasurementContainerWidget*>(compare.currentArea()->widget()), nullptr);
}

TEST_F(KroCompare, BothColumnsScrollTogether) {
    ActivityKroData old(&frame);
    old.title = QStringLiteral("Spring fit");
    frame.setFrameClass(1);  // the longest columns
    ActivityKroCompare compare(&record, &old, &frame);
    compare.resize(1200, 500);
    compare.show();
    EXPECT_EQ(compare.oldTitleLabel()->text(), QStringLiteral("Spring fit"));
    QScrollBar* oldBar = compare.oldArea()->verticalScrollBar();
    QScrollBar* currentBar = compare.currentArea()->verticalScrollBar();
    // The test waits until both bars have a range over 100, so that 80 and 30 are not clamped and
    // a copied value is seen unchanged.
    ASSERT_TRUE(QTest::qWaitFor([&] { return oldBar->maximum() > 100 && currentBar->maximum() > 100; }));

    // Moving either bar moves the other to the same value, in both directions.
    currentBar->setValue(80);
    EXPECT_EQ(oldBar->value(), 80);
    oldBar->setValue(30);
    EXPECT_EQ(currentBar->value(), 30);
}

}  // namespace
}  // namespace quarn::test
