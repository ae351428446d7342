/*
 * Tests for single pages at the front and close of the assessment. They cover how knee and
 * forefoot severities depend on their evaluation, and when the sit-bone width field stores its
 * value. They also check that a stored width comes back as it was and that pictures are cut to
 * their neighbours' shape. Finally, they check that forefoot tips repeat the help steps and that
 * Tab follows the rows. All go through AssessmentPageTest's helpers, plus a focus-chain walk added
 * here.
 */
#include "assessment/page_descriptions.h"
#include "assessment/page_element.h"
#include "assessment/pages/aspect_ratio_pixmap_widget.h"
#include "tests/assessment/pages/page_fixture.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSignalSpy>

namespace quarn {
namespace {

using test::NamedValues;

// Adds a focusOrder helper on top of the shared page fixture.
class FrontAndClosingPagesTest : public AssessmentPageTest {
protected:
    // The fields and buttons in the order the Tab key visits them.
    static QStringList focusOrder(AssessmentWidgetPelk& page) {
        QStringList names;
        // Starts after the page itself and walks until the chain comes back round to it. Only line
        // edits and buttons that take Tab focus are listed, by accessible name.
        QWidget* first = page.nextInFocusChain();
        for (QWidget* w = first; w != &page; w = w->nextInFocusChain()) {
            if ((w->focusPolicy() & Qt::TabFocus) && (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w)))
                names << w->accessibleName();
        }
        return names;
    }
};

// A severity alone reports nothing but is still written. Once an evaluation is checked, both are
// reported.
TEST_F(FrontAndClosingPagesTest, AKneeSeverityCountsOnlyWithItsEvaluation) {
    AssessmentWidgetPelk page(oneThirdKneeBendPage());
    page.show();
    click(page, "leftKneeSeverity", "Mild");
    EXPECT_EQ(page.textOfParam(81123), "");
    EXPECT_EQ(written(page), (NamedValues{{"leftKneeSeverity", "Mild"}, {"notes", ""}}));
    click(page, "leftKneeEval", "Valgus");
    EXPECT_EQ(page.textOfParam(81123), "Valgus, Mild");
    EXPECT_EQ(page.textOfParam(81124), "");

    AssessmentWidgetPelk alone(oneThirdKneeBendPage());
    alone.show();
    click(alone, "leftKneeEval", "Valgus");
    EXPECT_EQ(alone.textOfParam(81123), "Valgus");

    AssessmentWidgetPelk edited(oneThirdKneeBendPage());
    // A stored Neutral with a stored severity keeps that severity checked, locks it, and reports
    // both.
    ASSERT_TRUE(read(edited, "<oneThirdKneeBend>\n<leftKneeEval>Neutral</leftKneeEval>\n"
                             "<leftKneeSeverity>Mild</leftKneeSeverity>\n</oneThirdKneeBend>\n")
                    .is_okay());
    EXPECT_EQ(checkedText(edited, "leftKneeSeverity"), "Mild");
    for (QAbstractButton* button : buttonsOf(edited, "leftKneeSeverity")) EXPECT_FALSE(button->isEnabled());
    for (QAbstractButton* button : buttonsOf(edited, "rightKneeSeverity")) EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(edited.textOfParam(81123), "Neutral, Mild");
}

// Neutral on the left clears that side's severity, which is then no longer written. Left and right
// report under 81020 and 81021.
TEST_F(FrontAndClosingPagesTest, AForefootNeutralClearsItsSeverityUntilAnotherEvaluation) {
    AssessmentWidgetPelk page(kneelingForefootPage());
    page.show();
    click(page, "leftSeverity", "Moderate");
    click(page, "rightEval", "Valgus");
    click(page, "rightSeverity", "Mild");
    click(page, "leftEval", "Neutral");
    EXPECT_EQ(checkedText(page, "leftSeverity"), "");
    for (QAbstractButton* button : buttonsOf(page, "leftSeverity")) EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(written(page), (NamedValues{{"leftEval", "Neutral"}, {"rightEval", "Valgus"}, {"rightSeverity", "Mild"},
                                          {"notes", ""}}));
    EXPECT_EQ(page.textOfParam(81020), "Neutral");
    EXPECT_EQ(page.textOfParam(81021), "Valgus, Mild");
    click(page, "leftEval", "Varus");
    EXPECT_EQ(checkedText(page, "leftSeverity"), "");
    for (QAbstractButton* button : buttonsOf(page, "leftSeverity")) EXPECT_TRUE(button->isEnabled());
}

// The width is stored only when editing ends, on Return or on leaving the field, not on each key.
TEST_F(FrontAndClosingPagesTest, TheSitBoneWidthIsStoredWhenTheFitterIsDone) {
    AssessmentWidgetPelk page(ischialTuberosityPage());
    page.show();
    QLineEdit* width = page.textField(0);
    QSignalSpy modified(&page, &AssessmentWidgetPelk::signalModified);
    // The field takes three digits at most, so the fourth "0" is refused.
    QTest::keyClicks(width, "1000");
    EXPECT_EQ(width->text(), "100") << "three digits at most";
    QTest::keyClicks(width, "-x");
    EXPECT_EQ(width->text(), "100") << "no sign, no letter";
    EXPECT_EQ(modified.count(), 0) << "nothing while typing";
    QTest::keyClick(width, Qt::Key_Return);
    EXPECT_EQ(modified.count(), 1);
    EXPECT_EQ(page.textOfParam(81200), "100");

    // Cleared, the field holds unfinished input for Qt; Return or leaving still stores it.
    width->selectAll();
    // Clearing alone stores nothing; the following Return stores the empty width.
    QTest::keyClick(width, Qt::Key_Backspace);
    EXPECT_EQ(modified.count(), 1);
    QTest::keyClick(width, Qt::Key_Return);
    EXPECT_EQ(modified.count(), 2);
    EXPECT_EQ(written(page), (NamedValues{{"ischialTuberosity", ""}}));
    QTest::keyClicks(width, "35");
    QTest::keyClick(width, Qt::Key_Return);
    EXPECT_EQ(modified.count(), 3);
    width->selectAll();
    QTest::keyClick(width, Qt::Key_Delete);
    // A synthetic focus-out is sent straight to the field, so no other widget has to take focus.
    QFocusEvent leaving(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(width, &leaving);
    EXPECT_EQ(modified.count(), 4);
    QApplication::sendEvent(width, &leaving);
    // The stored value is already empty, so the second focus-out emits nothing.
    EXPECT_EQ(modified.count(), 4) << "leaving an empty field again changes nothing";
}

// Text read from a file skips the field's digit limit and is shown and reported as stored.
TEST_F(FrontAndClosingPagesTest, AStoredSitBoneWidthIsShownAndReportedAsStored) {
    AssessmentWidgetPelk page(ischialTuberosityPage());
    ASSERT_TRUE(read(page, "<ischialTuberosity>\n<ischialTuberosity>abc</ischialTuberosity>\n</ischialTuberosity>\n")
                    .is_okay());
    EXPECT_EQ(page.textField(0)->text(), "abc");
    EXPECT_EQ(page.textOfParam(81200), "abc");
    EXPECT_EQ(written(page), (NamedValues{{"ischialTuberosity", "abc"}}));
}

TEST_F(FrontAndClosingPagesTest, PicturesAreCutToTheirNeighboursShape) {
    AssessmentWidgetPelk experience(experiencePage());
    // Both pictures keep the 533:800 shape; 533 × 533 / 800 ≈ 355.
    EXPECT_EQ(experience.picture(0)->pixmapSize(), QSize(355, 533));
    EXPECT_EQ(experience.picture(1)->pixmapSize(), QSize(533, 800));

    AssessmentWidgetPelk forefoot(kneelingForefootPage());
    const QSize varus = forefoot.picture(3)->pixmapSize();  // the left varus picture
    ASSERT_EQ(varus, QSize(512, 800));
    // The left varus picture sets the shape, 512 / 800 = 0.64. Its neighbours must match within
    // one row's worth, and be no wider than 514.
    const double shape = 512.0 / 800.0;
    for (int i : {4, 5, 7, 8}) {
        const QSize cut = forefoot.picture(i)->pixmapSize();
        EXPECT_NEAR(double(cut.width()) / cut.height(), shape, 1.0 / cut.height()) << "picture " << i;
        EXPECT_TRUE(cut.width() <= 514 && cut.height() <= 800) << "picture " << i;
    }
    // 445 / 695 ≈ 0.6403, within 1 / 695 of 0.64.
    EXPECT_EQ(forefoot.picture(4)->pixmapSize(), QSize(445, 695)) << "the neutral pictures lose height";
    EXPECT_EQ(forefoot.picture(5)->pixmapSize(), QSize(512, 800)) << "the valgus pictures lose width";
    EXPECT_EQ(forefoot.picture(6)->pixmapSize(), QSize(512, 800)) << "the right varus keeps its own shape";

    AssessmentWidgetPelk sitBones(ischialTuberosityPage());
    // The two sit-bone pictures end up the same size.
    EXPECT_EQ(sitBones.picture(1)->pixmapSize(), sitBones.picture(0)->pixmapSize());
}

TEST_F(FrontAndClosingPagesTest, TheForefootStepTipsRepeatTheHelpSteps) {
    AssessmentWidgetPelk page(kneelingForefootPage());
    const QStringList how = kneelingForefootPage().help[0].paragraphs;
    ASSERT_EQ(how.size(), 5);
    const auto div = [](const QString& text) { return "<div style=\"width: 300px;\">" + text + "</div>"; };
    // The first picture's tip joins help steps 1 to 3, each in its own 300 px div, inside one html
    // wrapper.
    EXPECT_EQ(page.picture(0)->toolTip(), "    <html>\n    " + div(how[0]) + div(how[1]) + div(how[2]) + "    </html>");
    EXPECT_TRUE(how[0].startsWith("1. ") && how[2].startsWith("3. "));
    // Here the placeholder is bare, without the html wrapper.
    EXPECT_EQ(page.picture(1)->toolTip(), "No Tooltip");
    ASSERT_TRUE(how[3].startsWith("4. "));
    // mid(3) drops the "4. " step number from the text.
    EXPECT_EQ(page.picture(2)->toolTip(), "    <html>\n    " + div(how[3].mid(3)) + "    </html>");
    for (int i = 3; i < 9; ++i) EXPECT_TRUE(page.picture(i)->toolTip().isEmpty());

    AssessmentWidgetPelk core(coreStrengthPage());
    EXPECT_EQ(core.picture(1)->toolTip(),
              "    <html>\n    <div style=\"width: 300px;\">Rider slowly lifts one leg, repeat with opposite leg</div>"
              "    </html>");
}

// Tab must visit each row in turn. On the experience page, the option buttons come between the
// first and later fields and carry the "Notes and Evaluation: " prefix.
TEST_F(FrontAndClosingPagesTest, TheKeyboardFocusFollowsTheRows) {
    AssessmentWidgetPelk injuries(injuryHistoryPage());
    EXPECT_EQ(focusOrder(injuries), (QStringList{"Neck", "Shoulders", "Mid-back", "Low-back", "LLD", "Hips", "Knees",
                                                 "Ankles", "Feet", "Orthotics", "Hands", "Misc"}));
    AssessmentWidgetPelk experience(experiencePage());
    const QString box = "Notes and Evaluation: ";
    EXPECT_EQ(focusOrder(experience),
              (QStringList{"Cycling Background", box + "Casual", box + "Serious", box + "Competitive", box + "Pro",
                           box + "0-5", box + "5-10", box + "10-15", box + "15+", "Other Activities", "Goals",
                           "Cycling Discomfort", "Occupation", "Notes"}));
}

}  // namespace
}  // namespace quarn
