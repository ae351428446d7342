/*
 * Tests for AssessmentWidgetPelk pages built from PageDescriptions. Most tests drive a page
 * through fixture helpers by question name and option text, then check several things. These are
 * which options end up checked or disabled, the signalModified count, the text each report code
 * gives, and what the page writes. Three real pages cover neutral and severity links, reading a
 * stored element, and answers for unknown codes. The same pages check tooltips, accessible names,
 * the minimum size and the help dialog. rulesPage then builds a small description to test
 * non-exclusive questions and measurement-driven choices.
 */
#include "assessment/page_descriptions.h"
#include "assessment/pages/aspect_ratio_pixmap_widget.h"
#include "assessment/pages/assessment_help_dialog.h"
#include "assessment/pages/assessment_widget_pelk.h"
#include "resources/resources.h"
#include "tests/assessment/element_io.h"
#include "tests/assessment/pages/page_fixture.h"
#include "tests/support/screen_reader_names.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

namespace quarn {
namespace {

using test::NamedValues;

// Five clicks give five signalModified emissions. Only the last click, Neutral on the left, clears
// and locks that side's severity. The left arch and the right severity are untouched.
TEST_F(AssessmentPageTest, NeutralClearsAndDisablesOnlyTheSeverityOfItsSide) {
    AssessmentWidgetPelk page(footStructurePage());
    page.show();
    QSignalSpy modified(&page, &AssessmentWidgetPelk::signalModified);
    click(page, "leftFootEval", "Valgus");
    click(page, "leftFootSeverity", "Moderate");
    click(page, "leftArch", "High Arch");
    click(page, "rightFootSeverity", "Mild");
    click(page, "leftFootEval", "Neutral");
    EXPECT_EQ(modified.count(), 5);

    EXPECT_EQ(checkedText(page, "leftFootSeverity"), "");
    for (QAbstractButton* button : buttonsOf(page, "leftFootSeverity")) EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(checkedText(page, "leftArch"), "High Arch");
    for (QAbstractButton* button : buttonsOf(page, "leftArch")) EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(checkedText(page, "rightFootSeverity"), "Mild") << "the other side is not linked";

    // Leaving Neutral re-enables the severity but does not bring back the cleared Moderate.
    click(page, "leftFootEval", "Varus");
    EXPECT_EQ(checkedText(page, "leftFootSeverity"), "");
    for (QAbstractButton* button : buttonsOf(page, "leftFootSeverity")) EXPECT_TRUE(button->isEnabled());
    click(page, "leftFootEval", "Varus");
    EXPECT_EQ(checkedText(page, "leftFootEval"), "Varus") << "a checked option stays checked";
}

// Exact texts only: "neutral" in lower case matches no option, so rightFootEval stays unchecked
// and rightFootSeverity stays enabled.
TEST_F(AssessmentPageTest, ReadingTakesOnlyExactTextsAndANeutralDisablesTheSeverity) {
    AssessmentWidgetPelk page(footStructurePage());
    QSignalSpy modified(&page, &AssessmentWidgetPelk::signalModified);
    EXPECT_TRUE(read(page,
                     "<footStructure>\n<leftFootEval>Neutral</leftFootEval>\n<leftFootSeverity>Mild</leftFootSeverity>\n"
                     "<rightFootEval>neutral</rightFootEval>\n<rightArch>Mod Arch</rightArch>\n<Notes>no</Notes>\n"
                     "</footStructure>\n")
                    .is_okay());
    EXPECT_EQ(modified.count(), 0) << "checking while reading is no click";
    EXPECT_EQ(checkedText(page, "leftFootEval"), "Neutral");
    EXPECT_EQ(checkedText(page, "leftFootSeverity"), "Mild") << "a stored severity is kept, disabled";
    for (QAbstractButton* button : buttonsOf(page, "leftFootSeverity")) EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(checkedText(page, "rightFootEval"), "");
    for (QAbstractButton* button : buttonsOf(page, "rightFootSeverity")) EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(checkedText(page, "rightArch"), "Mod Arch");
    // The report joins the evaluation and severity with ", "; an unchecked evaluation gives an
    // empty report for 81027's neighbour codes.
    EXPECT_EQ(page.textOfParam(81023), "Neutral, Mild");
    EXPECT_EQ(page.textOfParam(81027), "");
}

TEST_F(AssessmentPageTest, FootStructureWritesAndReportsWhatIsChosen) {
    AssessmentWidgetPelk page(footStructurePage());
    page.show();
    click(page, "leftFootEval", "Valgus");
    click(page, "leftFootSeverity", "Moderate");
    // Only checked choices are written, but the notes field always is, even when empty.
    EXPECT_EQ(written(page), (NamedValues{{"leftFootEval", "Valgus"}, {"leftFootSeverity", "Moderate"}, {"notes", ""}}));
    const std::vector<std::pair<int, QString>> codes = {
        {81023, "Valgus, Moderate"}, {81024, ""}, {81025, ""}, {81026, ""}, {81027, ""},
        {81101, "Unknown Parameter: 81101"}, {81022, "Unknown Parameter: 81022"},
    };
    // 81023 to 81027 are this page's codes. Any other code, whether from another page such as
    // 81101 or one just below the range such as 81022, gets the "Unknown Parameter: " text with
    // its number.
    for (const auto& [code, text] : codes) EXPECT_EQ(page.textOfParam(code, 1, 1), text) << code;

    AssessmentWidgetPelk severityOnly(footStructurePage());
    severityOnly.show();
    click(severityOnly, "rightFootSeverity", "Significant");
    // A severity with no evaluation reports nothing, yet is still written.
    EXPECT_EQ(severityOnly.textOfParam(81024), "");
    EXPECT_EQ(written(severityOnly), (NamedValues{{"rightFootSeverity", "Significant"}, {"notes", ""}}));

    QSignalSpy modified(&page, &AssessmentWidgetPelk::signalModified);
    // Three characters give three emissions, and the "<" is reported as typed, not escaped.
    QTest::keyClicks(page.textField(footStructurePage().valueIndex("notes")), "a<b");
    EXPECT_EQ(modified.count(), 3) << "every key stroke in a field counts";
    EXPECT_EQ(page.textOfParam(81027), "a<b");
}

TEST_F(AssessmentPageTest, KneePositionNeutralClearsAnEarlierSeverity) {
    AssessmentWidgetPelk page(kneePositionPage());
    page.show();
    // The severity chosen first is cleared by Neutral, so the report holds only "Neutral".
    click(page, "severity", "Mild");
    click(page, "eval", "Neutral");
    EXPECT_EQ(page.textOfParam(81101), "Neutral");
    click(page, "eval", "Valgus (Knock Knee)");
    click(page, "severity", "Significant");
    EXPECT_EQ(page.textOfParam(81101), "Valgus (Knock Knee), Significant");
    EXPECT_EQ(written(page),
              (NamedValues{{"eval", "Valgus (Knock Knee)"}, {"severity", "Significant"}, {"notes", ""}}));
}

TEST_F(AssessmentPageTest, LevelPelvisRestoresItsElementAndAnswersEveryLaterCode) {
    AssessmentWidgetPelk page(levelPelvisPage());
    QSignalSpy modified(&page, &AssessmentWidgetPelk::signalModified);
    EXPECT_TRUE(read(page,
                     "<levelPelvis>\n<eval>Right High</eval>\n<severity>Significant</severity>\n<notes>L 1 cm</notes>\n"
                     "</levelPelvis>\n")
                    .is_okay());
    // Checking options while reading emits nothing (see the foot test above). The single emission
    // comes from filling the notes field.
    EXPECT_EQ(modified.count(), 1) << "a field set while reading announces its change";
    EXPECT_EQ(checkedText(page, "eval"), "Right High");
    EXPECT_EQ(checkedText(page, "severity"), "Significant");
    const std::vector<std::pair<int, QString>> codes = {
        {81314, "Right High, Significant"},
        {81315, "L 1 cm"},
        {81316, "Unknown Parameter: 81316"},
        {90000, "Unknown Parameter: 90000"},
    };
    // 81314 is the evaluation with its severity and 81315 the notes. The next code and a far later
    // one both get the unknown text.
    for (const auto& [code, text] : codes) EXPECT_EQ(page.textOfParam(code), text) << code;
    EXPECT_EQ(written(page), (NamedValues{{"eval", "Right High"}, {"severity", "Significant"}, {"notes", "L 1 cm"}}));
}

// A real tip and the placeholder "No Tooltip" share the same html wrapper with a 300 px div; the
// foot pictures have no tip at all.
TEST_F(AssessmentPageTest, PicturesCarryTheirToolTips) {
    AssessmentWidgetPelk pelvis(levelPelvisPage());
    EXPECT_EQ(pelvis.picture(2)->toolTip(),
              "    <html>\n    <div style=\"width: 300px;\">Replace your hands with theirs, and apply pressure inward "
              "and down to find the top of the iliac crest, noting any differences in height</div>    </html>");
    AssessmentWidgetPelk knees(kneePositionPage());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(knees.picture(i)->toolTip(), "    <html>\n    <div style=\"width: 300px;\">No Tooltip</div>    </html>");
    AssessmentWidgetPelk feet(footStructurePage());
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(feet.picture(i)->toolTip().isEmpty());
}

// On every page, each button, line edit and picture needs a non-empty accessible name that is
// unique on its page. The page's minimum size must also fit 1280 × 600.
TEST_F(AssessmentPageTest, EveryControlHasANameAndThePageFitsTheScreen) {
    for (const PageDescription* description :
         {&injuryHistoryPage(), &experiencePage(), &ischialTuberosityPage(), &kneelingForefootPage(),
          &footStructurePage(), &kneePositionPage(), &levelPelvisPage(), &spineCurvaturePage(),
          &scapularPositionPage(), &spinalFlexibilityPage(), &cervicalSpinePage(), &shoulderFlexionPage(),
          &footRotationPage(), &straightLegRaisePage(), &hipFlexionPage(), &ankleFlexionPage(),
          &legLengthDiscrepancyPage(), &tibialTuberosityPage(), &thomasTestITPage(), &thomasTestQuadHipPage(),
          &oneThirdKneeBendPage(), &coreStrengthPage(), &qAnglePage()}) {
        AssessmentWidgetPelk page(*description);
        QStringList names;
        for (QWidget* control : page.findChildren<QWidget*>()) {
            if (!qobject_cast<QAbstractButton*>(control) && !qobject_cast<QLineEdit*>(control) &&
                !qobject_cast<AspectRatioPixmapWidget*>(control))
                continue;
            EXPECT_FALSE(control->accessibleName().isEmpty()) << description->title.toStdString();
            names << control->accessibleName();
        }
        // removeDuplicates returns how many it dropped, so 0 means every name is unique.
        EXPECT_EQ(names.removeDuplicates(), 0) << description->title.toStdString();
        for (const std::string& fault : test::namingFaults(page)) ADD_FAILURE() << fault;
        // A picture is named by the page it shows and described in words, never
        // by the placeholder tip.
        for (AspectRatioPixmapWidget* picture : page.findChildren<AspectRatioPixmapWidget*>()) {
            EXPECT_TRUE(picture->accessibleName().startsWith(page.title())) << picture->accessibleName().toStdString();
            const QString description = test::heard(*picture, QAccessible::Description);
            EXPECT_FALSE(description.contains("No Tooltip")) << picture->accessibleName().toStdString();
            // A picture with a real tip must also have a non-blank description.
            if (!picture->toolTip().isEmpty() && !picture->toolTip().contains("No Tooltip")) {
                EXPECT_FALSE(description.trimmed().isEmpty());
            }
        }
        EXPECT_LE(page.minimumSizeHint().width(), 1280) << description->title.toStdString();
        EXPECT_LE(page.minimumSizeHint().height(), 600) << description->title.toStdString();
    }
}

// slotHelpButtonClicked runs the modal help dialog in its own event loop. The zero-delay timer
// fires inside that loop, records the dialog's state and rejects it so the call returns. If no
// help dialog is modal, nothing is recorded and the name check fails. Each page is opened twice,
// so a second open must work too.
TEST_F(AssessmentPageTest, HelpOpensAModalPageThatIsGoneWhenClosed) {
    const std::vector<std::pair<const PageDescription*, QStringList>> cases = {
        {&footStructurePage(), {"HOW", "WHY"}},
        {&kneePositionPage(), {"HOW", "TYPES OF ALIGNMENT", "WHY"}},
        {&levelPelvisPage(), {"HOW", "ASYMMETRIES", "FEELING vs. SEEING", "WHY"}},
    };
    for (const auto& [description, headings] : cases) {
        AssessmentWidgetPelk page(*description);
        for (int click = 0; click < 2; ++click) {
            QString name;
            QSize size;
            QString shown;
            QTimer::singleShot(0, [&] {
                auto* help = qobject_cast<AssessmentHelpDialog*>(QApplication::activeModalWidget());
                if (!help) return;
                EXPECT_EQ(help->parentWidget(), &page) << "kept over its page";
                EXPECT_EQ(help->windowTitle(), "Help: " + description->title);
                name = help->objectName();
                size = help->size();
                shown = help->document()->toPlainText();
                help->reject();
            });
            page.slotHelpButtonClicked();
            EXPECT_EQ(name, description->helpName);
            EXPECT_GE(size.width(), 500);
            EXPECT_GE(size.height(), 700);
            // In the plain text, each heading ends its own line.
            for (const QString& heading : headings) EXPECT_TRUE(shown.contains(heading + "\n")) << heading.toStdString();
            EXPECT_TRUE(shown.contains("\n1. ")) << "numbered steps";
            // Top-level widgets include parented dialogs, so an empty match means the closed
            // dialog was destroyed, not just hidden.
            for (QWidget* window : QApplication::topLevelWidgets())
                EXPECT_EQ(qobject_cast<AssessmentHelpDialog*>(window), nullptr) << "the dialog is gone";
        }
    }
}

}  // namespace
}  // namespace quarn

namespace quarn {
namespace {

// A page with the rules the later pages lean on: a question whose conditions may
// be checked together but not with "Neutral", and a measured angle that decides
// its range.
const PageDescription& rulesPage() {
    // Built once on first use and kept for the process, so every test shares one description.
    static const PageDescription page = [] {
        PageDescription d;
        d.className = "RulesPage";
        d.title = "Rules";
        d.key = "rules";
        d.values = {PageValue::choice("eval", {"Neutral", "Lordosis", "Kyphosis"}), PageValue::text("degrees", "Degrees"),
                    PageValue::choice("range", {"Full ROM", "Limited ROM"})};
        // Lets several conditions be checked at once; the click rules below keep "Neutral" apart
        // from the others.
        d.values[0].exclusive = false;
        d.values[1].minimum = 0;
        d.values[1].maximum = 180;
        // Each pair runs both ways. The tests below show that checking Neutral unchecks Lordosis,
        // and that checking a condition unchecks Neutral.
        d.clickRules = {{0, "Neutral", 0, "Lordosis", false}, {0, "Neutral", 0, "Kyphosis", false},
                        {0, "Lordosis", 0, "Neutral", false}, {0, "Kyphosis", 0, "Neutral", false}};
        // The degrees value sets the range choice. As tested below, 49 gives "Limited ROM" and 50
        // gives "Full ROM".
        d.measurementRules = {{1, 2, 50, "Limited ROM", "Full ROM"}};
        // Report code 1 answers with the first value, the eval question.
        d.codes = {{1, 0}};
        d.form.panels = {FormPanel{"Evaluation", true, 0, 0, 1, 1,
                                   {FormCell::optionColumn(0, 0, 0), FormCell::field(1, 0, 1), FormCell::optionRow(2, 3, 0)},
                                   {},
                                   {}}};
        return d;
    }();
    return page;
}

class RulesPageTest : public AssessmentPageTest {};

// Lordosis and then Kyphosis stay checked together, and the report gives the one checked last.
TEST_F(RulesPageTest, ANonExclusiveQuestionReportsItsLatestCheckedOption) {
    AssessmentWidgetPelk page(rulesPage());
    page.show();
    QSignalSpy modified(&page, &AssessmentWidgetPelk::signalModified);
    click(page, "eval", "Lordosis");
    click(page, "eval", "Kyphosis");
    EXPECT_TRUE(page.optionButton(0, "Lordosis")->isChecked());
    EXPECT_EQ(page.textOfParam(1), "Kyphosis");
    click(page, "eval", "Kyphosis");
    EXPECT_EQ(page.textOfParam(1), "Lordosis") << "the first option still checked takes over";
    click(page, "eval", "Neutral");
    EXPECT_EQ(page.textOfParam(1), "Neutral");
    EXPECT_FALSE(page.optionButton(0, "Lordosis")->isChecked());
    click(page, "eval", "Neutral");
    EXPECT_EQ(page.textOfParam(1), "") << "a click unchecks a checked option";
    // With no option checked, only the degrees field is written, and it is empty.
    EXPECT_EQ(written(page), (NamedValues{{"degrees", ""}}));
    // All five clicks count, including the ones that uncheck.
    EXPECT_EQ(modified.count(), 5);
}

// Typing drives the range, and the field rejects keys that would go past 180 or add a sign. Once
// the fitter clicks a range, that click holds until the degrees change again.
TEST_F(RulesPageTest, TheMeasurementDecidesTheRangeAndTheFieldRefusesWhatIsOutOfRange) {
    AssessmentWidgetPelk page(rulesPage());
    page.show();
    QLineEdit* degrees = page.textField(1);
    degrees->setFocus();
    QSignalSpy modified(&page, &AssessmentWidgetPelk::signalModified);
    QTest::keyClicks(degrees, "49");
    EXPECT_EQ(checkedText(page, "range"), "Limited ROM");
    degrees->clear();
    QTest::keyClicks(degrees, "50");
    EXPECT_EQ(checkedText(page, "range"), "Full ROM");
    degrees->clear();
    QTest::keyClicks(degrees, "181");
    // "181" would exceed the 180 maximum, so the last key is refused.
    EXPECT_EQ(degrees->text(), "18");
    QTest::keyClicks(degrees, "-");
    EXPECT_EQ(degrees->text(), "18");
    degrees->clear();
    EXPECT_EQ(checkedText(page, "range"), "Limited ROM") << "an empty field counts as 0";
    click(page, "range", "Full ROM");
    EXPECT_EQ(checkedText(page, "range"), "Full ROM") << "the fitter's click stands";

    // Reading: the measurement comes after the choice and decides it again; a
    // stored text is shown as it is.
    EXPECT_TRUE(read(page, "<rules>\n<range>Limited ROM</range>\n<degrees>65</degrees>\n</rules>\n").is_okay());
    // The stored Limited ROM is read first, and the degrees of 65, read after it, switch it to
    // Full ROM.
    EXPECT_EQ(checkedText(page, "range"), "Full ROM");
    EXPECT_TRUE(read(page, "<rules>\n<degrees>abc</degrees>\n</rules>\n").is_okay());
    EXPECT_EQ(degrees->text(), "abc");
    // The stored "abc" is kept though the field would refuse it, and it sets the range as a low
    // measurement.
    EXPECT_EQ(checkedText(page, "range"), "Limited ROM");
}

}  // namespace
}  // namespace quarn
