/*
 * Tests for the posture and mobility assessment pages, driven through the widget as a user would
 * drive it. Each test builds an AssessmentWidgetPelk from a page description, shows it, and clicks
 * options or types into fields using the fixture helpers. It then checks four things: which
 * buttons are checked, which are enabled, the values the page would write, and the report text
 * each code gives. Table-driven tests build a fresh page per case, so no state leaks from one case
 * into the next.
 */
#include "assessment/page_descriptions.h"
#include "tests/assessment/pages/page_fixture.h"

#include <QLineEdit>
#include <QSignalSpy>

#include <map>

namespace quarn {
namespace {

using test::NamedValues;
using Clicks = std::vector<std::pair<QString, QString>>;

class PostureAndMobilityPagesTest : public AssessmentPageTest {
protected:
    // Clicks run in list order, and that order matters: on these pages a later click can uncheck
    // an earlier option or disable another group.
    static void clickAll(AssessmentWidgetPelk& page, const Clicks& clicks) {
        for (const auto& [key, option] : clicks) click(page, key, option);
    }

    // Collects the text of every checked button in the group, in button order. This is needed
    // where several options can be checked together, as in the spine curvature evaluations.
    static QStringList checkedOptions(AssessmentWidgetPelk& page, const QString& key) {
        QStringList checked;
        for (QAbstractButton* button : buttonsOf(page, key))
            if (button->isChecked()) checked << button->text();
        return checked;
    }

    // Returns false at the first button whose enabled state differs from `enabled`. A group with
    // no buttons gives true.
    static bool allEnabled(AssessmentWidgetPelk& page, const QString& key, bool enabled) {
        for (QAbstractButton* button : buttonsOf(page, key))
            if (button->isEnabled() != enabled) return false;
        return true;
    }
};

// Lordosis and kyphosis may be checked together, and only the latest checked one is written and
// reported. Neutral clears both, and the severity group is disabled only while Neutral is checked.
TEST_F(PostureAndMobilityPagesTest, SpineCurvatureConditionsGoTogetherButNotWithNeutral) {
    const QString lordosis = "Lordosis (Swayback)";
    const QString kyphosis = "Kyphosis (Hunchback)";
    struct Case {
        const char* what;
        Clicks clicks;
        QStringList checked;
        NamedValues written;
        QString report;
        bool severityEnabled;
    };
    // Worked traces: after Lordosis, Moderate, Neutral, the Moderate severity is neither written
    // nor left enabled. A second Neutral click unchecks Neutral, leaving nothing written for eval
    // and severity enabled again. Unchecking the only condition keeps severity Mild in the written
    // values, while the report is empty.
    const std::vector<Case> cases = {
        {"both conditions", {{"eval", lordosis}, {"eval", kyphosis}}, {lordosis, kyphosis},
         {{"eval", kyphosis.toStdString()}, {"notes", ""}}, kyphosis, true},
        {"the latest unchecked", {{"eval", lordosis}, {"eval", kyphosis}, {"eval", kyphosis}}, {lordosis},
         {{"eval", lordosis.toStdString()}, {"notes", ""}}, lordosis, true},
        {"neutral after a graded condition",
         {{"eval", lordosis}, {"severity", "Moderate"}, {"eval", "Neutral"}}, {"Neutral"},
         {{"eval", "Neutral"}, {"notes", ""}}, "Neutral", false},
        {"neutral clicked again",
         {{"eval", lordosis}, {"severity", "Moderate"}, {"eval", "Neutral"}, {"eval", "Neutral"}}, {},
         {{"notes", ""}}, "", true},
        {"a condition after neutral", {{"eval", "Neutral"}, {"eval", kyphosis}}, {kyphosis},
         {{"eval", kyphosis.toStdString()}, {"notes", ""}}, kyphosis, true},
        {"a severity left without its condition",
         {{"eval", lordosis}, {"severity", "Mild"}, {"eval", lordosis}}, {},
         {{"severity", "Mild"}, {"notes", ""}}, "", true},
    };
    for (const Case& c : cases) {
        AssessmentWidgetPelk page(spineCurvaturePage());
        page.show();
        QSignalSpy modified(&page, &AssessmentWidgetPelk::signalModified);
        clickAll(page, c.clicks);
        // Each click must emit exactly one modification signal, including clicks that uncheck an
        // option.
        EXPECT_EQ(modified.count(), static_cast<int>(c.clicks.size())) << c.what;
        EXPECT_EQ(checkedOptions(page, "eval"), c.checked) << c.what;
        EXPECT_EQ(written(page), c.written) << c.what;
        // 81303 is the spine curvature code. Its report follows the written eval, not every
        // checked option.
        EXPECT_EQ(page.textOfParam(81303), c.report) << c.what;
        EXPECT_TRUE(allEnabled(page, "severity", c.severityEnabled)) << c.what;
    }
}

// The report joins an evaluation with its severity or symmetry using ", ". A severity or symmetry
// alone, with no evaluation, reports an empty string. A Neutral evaluation reports alone, dropping
// an earlier severity.
TEST_F(PostureAndMobilityPagesTest, EvaluationsComposeWithTheirSeverityOrSymmetry) {
    struct Case {
        const PageDescription* page;
        Clicks clicks;
        std::map<int, QString> reports;
    };
    const std::vector<Case> cases = {
        {&scapularPositionPage(), {{"eval", "Winged"}, {"severity", "Significant"}}, {{81307, "Winged, Significant"}}},
        {&spinalFlexibilityPage(), {{"eval2", "Scoliosis"}, {"severity2", "Mod"}},
         {{81300, ""}, {81301, "Scoliosis, Mod"}, {81302, ""}}},
        {&shoulderFlexionPage(), {{"eval1", "Full ROM"}, {"eval2", "Symmetric"}}, {{81305, "Full ROM, Symmetric"}}},
        {&shoulderFlexionPage(), {{"eval1", "Limited ROM"}}, {{81305, "Limited ROM"}}},
        {&shoulderFlexionPage(), {{"eval2", "Asymmetric"}}, {{81305, ""}}},
        {&footRotationPage(), {{"leanEval", "Toe In"}, {"leanSeverity", "Moderate"}},
         {{81028, ""}, {81029, "Toe In, Moderate"}, {81030, ""}}},
        {&footRotationPage(), {{"dorsiSeverity", "Mild"}, {"dorsiEval", "Neutral"}}, {{81028, "Neutral"}}},
        {&cervicalSpinePage(), {{"eval2", "Limited ROM"}}, {{81309, ""}, {81310, "Limited ROM"}}},
    };
    for (const Case& c : cases) {
        AssessmentWidgetPelk page(*c.page);
        page.show();
        clickAll(page, c.clicks);
        // Sibling codes of the same page are listed with empty text, so a value reported under the
        // wrong code also fails.
        for (const auto& [code, text] : c.reports)
            EXPECT_EQ(page.textOfParam(code), text) << c.page->title.toStdString() << " " << code;
    }

    // Choosing Stable after a graded Winged clears the checked severity and disables the severity
    // group.
    AssessmentWidgetPelk scapula(scapularPositionPage());
    scapula.show();
    clickAll(scapula, {{"eval", "Winged"}, {"severity", "Significant"}, {"eval", "Stable"}});
    EXPECT_EQ(scapula.textOfParam(81307), "Stable");
    EXPECT_TRUE(allEnabled(scapula, "severity", false));
    EXPECT_EQ(checkedText(scapula, "severity"), "");

    // On spinal flexibility, only the lateral question's Neutral disables severity2. A "No
    // Limitation" answer to eval1 leaves it enabled.
    AssessmentWidgetPelk spine(spinalFlexibilityPage());
    spine.show();
    clickAll(spine, {{"eval2", "Scoliosis"}, {"severity2", "Mod"}});
    EXPECT_EQ(written(spine), (NamedValues{{"eval2", "Scoliosis"}, {"severity2", "Mod"}, {"notes", ""}}));
    click(spine, "eval1", "No Limitation");
    EXPECT_TRUE(allEnabled(spine, "severity2", true)) << "only the lateral neutral is linked";
    click(spine, "eval2", "Neutral");
    EXPECT_TRUE(allEnabled(spine, "severity2", false));
    EXPECT_EQ(spine.textOfParam(81300), "No Limitation");

    // Foot rotation has a neutral per question: dorsi Neutral disables only dorsiSeverity, and the
    // lean severity keeps its checked Mild.
    AssessmentWidgetPelk rotation(footRotationPage());
    rotation.show();
    clickAll(rotation, {{"leanSeverity", "Mild"}, {"dorsiEval", "Neutral"}});
    EXPECT_TRUE(allEnabled(rotation, "dorsiSeverity", false));
    EXPECT_TRUE(allEnabled(rotation, "leanSeverity", true)) << "each question has its own neutral";
    EXPECT_EQ(checkedText(rotation, "leanSeverity"), "Mild");
}

// Both cervical questions share the option texts Limited ROM and Full ROM, yet reading must put
// each stored answer in its own group. 81312 belongs to core strength, so this page answers it
// with the unknown marker.
TEST_F(PostureAndMobilityPagesTest, CervicalSpineRestoresEachQuestionInItsOwnGroup) {
    AssessmentWidgetPelk page(cervicalSpinePage());
    ASSERT_TRUE(read(page, "<cervicalSpine>\n<eval1>Limited ROM</eval1>\n<eval2>Full ROM</eval2>\n"
                           "<notes>stiff</notes>\n</cervicalSpine>\n")
                    .is_okay());
    EXPECT_EQ(checkedText(page, "eval1"), "Limited ROM");
    EXPECT_EQ(checkedText(page, "eval2"), "Full ROM");
    EXPECT_EQ(page.textOfParam(81309), "Limited ROM");
    EXPECT_EQ(page.textOfParam(81310), "Full ROM");
    EXPECT_EQ(page.textOfParam(81311), "stiff");
    EXPECT_EQ(page.textOfParam(81312), "Unknown Parameter: 81312");
}

// Each test starts with a shown straight leg raise page and the left measurement field focused.
class StraightLegRaiseTest : public PostureAndMobilityPagesTest {
protected:
    void SetUp() override {
        page.show();
        left()->setFocus();
    }

    // Looks up the left field by the index of its value name, rather than by widget position.
    QLineEdit* left() { return page.textField(straightLegRaisePage().valueIndex("leftMeasurement")); }

    AssessmentWidgetPelk page{straightLegRaisePage()};
};

// The left leg's range follows its degrees: 49 or less, or an empty field, gives Limited ROM; 50
// up to 180 gives Full ROM. Keystrokes the field rejects are dropped, so "181" stops at "18"
// (Limited) and "-5" keeps only "5".
TEST_F(StraightLegRaiseTest, TheTypedDegreesDecideTheRangeOfThatLeg) {
    struct Case {
        const char* typed;
        const char* shown;
        const char* range;
    };
    const std::vector<Case> cases = {
        {"49", "49", "Limited ROM"}, {"50", "50", "Full ROM"}, {"", "", "Limited ROM"},
        {"180", "180", "Full ROM"},  {"181", "18", "Limited ROM"}, {"-5", "5", "Limited ROM"},
    };
    for (const Case& c : cases) {
        left()->setText("100");  // a full range first, so each case must decide it
        left()->clear();
        QTest::keyClicks(left(), c.typed);
        EXPECT_EQ(left()->text(), c.shown) << c.typed;
        EXPECT_EQ(checkedText(page, "leftEval"), c.range) << c.typed;
        EXPECT_EQ(page.textOfParam(81105), c.shown) << c.typed;
        EXPECT_EQ(checkedText(page, "rightEval"), "") << "the other leg keeps its range";
    }
    // "070" counts as 70 degrees for the range, but the report keeps the text as typed. A later
    // manual click on the range overrides the computed one.
    QLineEdit* right = page.textField(straightLegRaisePage().valueIndex("rightMeasurement"));
    QTest::keyClicks(right, "070");
    EXPECT_EQ(checkedText(page, "rightEval"), "Full ROM");
    EXPECT_EQ(page.textOfParam(81106), "070") << "reported as typed";
    EXPECT_EQ(page.textOfParam(81104), "Full ROM");
    click(page, "rightEval", "Limited ROM");
    EXPECT_EQ(page.textOfParam(81104), "Limited ROM") << "the fitter's click stands";
}

// Records the written values at each modification signal. The range must already be updated when
// the signal fires, so typing "65" saves Limited ROM with "6" and then Full ROM with "65". An
// unchecked rightEval is absent from the written values, while empty fields are still written.
TEST_F(StraightLegRaiseTest, EverySaveHoldsTheRangeOfTheDegreesItHolds) {
    std::vector<NamedValues> saved;
    QObject::connect(&page, &AssessmentWidgetPelk::signalModified, [&] { saved.push_back(written(page)); });
    QTest::keyClicks(left(), "65");
    const std::vector<NamedValues> expected = {
        {{"leftEval", "Limited ROM"}, {"leftMeasurement", "6"}, {"rightMeasurement", ""}, {"notes", ""}},
        {{"leftEval", "Full ROM"}, {"leftMeasurement", "65"}, {"rightMeasurement", ""}, {"notes", ""}},
    };
    EXPECT_EQ(saved, expected);
}

// Stored degrees override a stored range that contradicts them. A leg without stored degrees keeps
// its stored range.
TEST_F(StraightLegRaiseTest, StoredDegreesDecideTheRangeAlsoWhenTheyAreAlreadyShown) {
    const std::string older =
        "<straightLegRaise>\n<leftEval>Limited ROM</leftEval>\n<leftMeasurement>65</leftMeasurement>\n"
        "<rightEval>Full ROM</rightEval>\n</straightLegRaise>\n";
    ASSERT_TRUE(read(page, older).is_okay());
    EXPECT_EQ(checkedText(page, "leftEval"), "Full ROM");
    EXPECT_EQ(checkedText(page, "rightEval"), "Full ROM") << "no stored degrees, the stored range stands";

    // The page now holds the older file's state: the range clicked against the degrees.
    click(page, "leftEval", "Limited ROM");
    // Rereading when the field already shows 65 must still recompute the range, overriding the
    // manual click.
    ASSERT_TRUE(read(page, older).is_okay());
    EXPECT_EQ(checkedText(page, "leftEval"), "Full ROM");
    EXPECT_EQ(page.textOfParam(81103), "Full ROM");

    // 200 is stored text, so it is shown despite the typing limits, and it still decides Full ROM.
    ASSERT_TRUE(read(page, "<straightLegRaise>\n<leftMeasurement>200</leftMeasurement>\n</straightLegRaise>\n").is_okay());
    EXPECT_EQ(left()->text(), "200") << "a stored text is shown as stored";
    EXPECT_EQ(checkedText(page, "leftEval"), "Full ROM");
}

}  // namespace
}  // namespace quarn
