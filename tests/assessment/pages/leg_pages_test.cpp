/*
 * Builds the leg assessment pages (hip flexion, ankle flexion, leg length, shoulder flexion,
 * tibial tuberosity and the Thomas tests) from their page descriptions, drives them by mouse
 * clicks and typed keys, and checks the checked options, which buttons are enabled, the text each
 * report code gets and what serialize writes. LegPagesTest adds two helpers to the shared page
 * fixture, and HipFlexionTest keeps one shown hip flexion page per test. Several tests also read a
 * stored element into a fresh page, to show that reading restores the stored values without the
 * pairing, clearing or disabling that clicks cause.
 */
#include "assessment/page_descriptions.h"
#include "tests/assessment/pages/page_fixture.h"

#include <QLineEdit>
#include <QSignalSpy>

namespace quarn {
namespace {

using test::NamedValues;

class LegPagesTest : public AssessmentPageTest {
protected:
    // True when every button of the choice stored under `key` has the wanted enabled state; a
    // choice with no buttons also gives true.
    static bool allEnabled(AssessmentWidgetPelk& page, const QString& key, bool enabled) {
        for (QAbstractButton* button : buttonsOf(page, key))
            if (button->isEnabled() != enabled) return false;
        return true;
    }

    // The checked option of every choice of the page, in its order.
    static QStringList choices(AssessmentWidgetPelk& page) {
        // One entry per Choice value, in the description's order, with an empty string where
        // nothing is checked; the tests compare whole lists so that a change to any other choice
        // shows up.
        QStringList checked;
        for (const PageValue& value : page.description().values)
            if (value.kind == PageValue::Kind::Choice) checked << checkedText(page, value.key);
        return checked;
    }
};

class HipFlexionTest : public LegPagesTest {
protected:
    // The page is shown first so that QTest key clicks and mouse clicks reach its fields and
    // buttons.
    void SetUp() override { page.show(); }

    // Finds the line edit through the value's index in the hip flexion description, the same index
    // the page builds its fields by.
    QLineEdit* field(const char* key) { return page.textField(hipFlexionPage().valueIndex(key)); }

    AssessmentWidgetPelk page{hipFlexionPage()};
};

TEST_F(HipFlexionTest, TheTypedDegreesDecideTheRangeOfThatHipAtOneHundred) {
    // Before any typing, only the two measurement fields and the notes are written, all empty; an
    // unchecked range choice writes nothing.
    EXPECT_EQ(written(page), (NamedValues{{"leftMeasurement", ""}, {"rightMeasurement", ""}, {"notes", ""}}));
    // The pairs place the boundary at 100 degrees: 99 gives Limited ROM, 100 gives Full ROM, and
    // an empty field counts as limited.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"99", "Limited ROM"}, {"100", "Full ROM"}, {"", "Limited ROM"}, {"180", "Full ROM"}};
    for (const auto& [typed, range] : cases) {
        // Starting from 150 means the range is Full ROM before each case, so a Limited ROM result
        // has to come from the keys typed in that case.
        field("leftMeasurement")->setText("150");  // a full range first, so each case must decide it
        field("leftMeasurement")->clear();
        // keyClicks types one character at a time, so the range is decided again after each key
        // and the final text is what counts.
        QTest::keyClicks(field("leftMeasurement"), typed);
        EXPECT_EQ(checkedText(page, "leftEval"), range) << typed;
        EXPECT_EQ(page.textOfParam(81110), typed) << typed;
        EXPECT_EQ(checkedText(page, "rightEval"), "") << "the right hip does not change";
    }
    // Typing "181" leaves "18": the field refuses the last key, so 18 degrees decides the right
    // hip's range as Limited ROM.
    QTest::keyClicks(field("rightMeasurement"), "181");
    EXPECT_EQ(field("rightMeasurement")->text(), "18");
    EXPECT_EQ(page.textOfParam(81109), "Limited ROM");
    // 81108 still answers from the left field, whose last case typed 180; 81113 is not one of this
    // page's codes and gets the unknown-parameter text.
    EXPECT_EQ(page.textOfParam(81108), "Full ROM");
    EXPECT_EQ(page.textOfParam(81113), "Unknown Parameter: 81113");
}

TEST_F(HipFlexionTest, EverySaveHoldsTheRangeOfTheDegreesItHolds) {
    std::vector<NamedValues> saved;
    // Each signalModified takes a snapshot of what the page would write at that moment.
    QObject::connect(&page, &AssessmentWidgetPelk::signalModified, [&] { saved.push_back(written(page)); });
    QTest::keyClicks(field("leftMeasurement"), "120");
    const auto save = [](const char* range, const char* degrees) {
        return NamedValues{{"leftEval", range}, {"leftMeasurement", degrees}, {"rightMeasurement", ""}, {"notes", ""}};
    };
    // Typing "120" emits three saves, for "1", "12" and "120", and each already holds the range
    // those degrees give, so the range is set before the signal goes out.
    EXPECT_EQ(saved, (std::vector<NamedValues>{save("Limited ROM", "1"), save("Limited ROM", "12"),
                                               save("Full ROM", "120")}));

    // A file written in the order the other way round holds the range before the
    // degrees; read again into the page that shows them, the degrees still decide.
    click(page, "leftEval", "Limited ROM");
    const std::string older =
        "<hipFlexion>\n<leftEval>Limited ROM</leftEval>\n<leftMeasurement>120</leftMeasurement>\n</hipFlexion>\n";
    ASSERT_TRUE(read(page, older).is_okay());
    EXPECT_EQ(page.textOfParam(81108), "Full ROM");
    EXPECT_EQ(page.textOfParam(81110), "120");
}

TEST_F(LegPagesTest, AnkleRangeAndSymmetryPairOnClicks) {
    AssessmentWidgetPelk page(ankleFlexionPage());
    page.show();
    // Choosing Full ROM for dorsiflexion also checks Symmetric on its pair, so code 81031 reports
    // both parts joined by a comma.
    click(page, "dorsiEval1", "Full ROM");
    EXPECT_EQ(page.textOfParam(81031), "Full ROM, Symmetric");
    EXPECT_EQ(page.textOfParam(81032), "") << "the plantar evaluation is its own";
    QSignalSpy modified(&page, &AssessmentWidgetPelk::signalModified);
    QStringList savedChoices;
    QObject::connect(&page, &AssessmentWidgetPelk::signalModified, [&] { savedChoices = choices(page); });
    // Choosing Asymmetric switches the paired range to Limited ROM, and the two changes together
    // emit exactly one signalModified.
    click(page, "dorsiEval2", "Asymmetric");
    EXPECT_EQ(page.textOfParam(81031), "Limited ROM, Asymmetric");
    EXPECT_EQ(modified.count(), 1);
    // The snapshot is taken inside the signal, so it proves the save already sees the paired
    // Limited ROM.
    EXPECT_EQ(savedChoices, (QStringList{"Limited ROM", "Asymmetric", "", ""})) << "the save holds both choices";

    click(page, "plantarEval1", "Limited ROM");
    click(page, "plantarEval2", "Symmetric");
    EXPECT_EQ(page.textOfParam(81032), "Limited ROM, Symmetric") << "a limited range may be symmetric";
    // Switching the plantar range to Full ROM here leaves the plantar pairing at Symmetric.
    click(page, "plantarEval1", "Full ROM");
    EXPECT_EQ(choices(page), (QStringList{"Limited ROM", "Asymmetric", "Full ROM", "Symmetric"}));

    AssessmentWidgetPelk stored(ankleFlexionPage());
    // Only the second choice is stored, so after reading the first stays unchecked and 81031
    // reports nothing.
    ASSERT_TRUE(read(stored, "<ankleFlexion>\n<dorsiEval2>Asymmetric</dorsiEval2>\n</ankleFlexion>\n").is_okay());
    EXPECT_EQ(choices(stored), (QStringList{"", "Asymmetric", "", ""})) << "reading pairs nothing";
    EXPECT_EQ(stored.textOfParam(81031), "");
    EXPECT_EQ(stored.textOfParam(81034), "Unknown Parameter: 81034");
}

TEST_F(LegPagesTest, LegsOfTheSameLengthHaveNoReasonForADiscrepancy) {
    AssessmentWidgetPelk page(legLengthDiscrepancyPage());
    page.show();
    click(page, "eval1", "Left Longer");
    click(page, "eval2", "Structural");
    EXPECT_EQ(page.textOfParam(81114), "Structural");
    // Choosing Same clears the second choice and disables all its buttons, so 81114 then reports
    // an empty string.
    click(page, "eval1", "Same");
    EXPECT_EQ(checkedText(page, "eval2"), "");
    EXPECT_TRUE(allEnabled(page, "eval2", false));
    EXPECT_EQ(page.textOfParam(81113), "Same");
    EXPECT_EQ(page.textOfParam(81114), "");
    // A longer leg enables the reasons again without restoring the cleared one.
    click(page, "eval1", "Right Longer");
    EXPECT_TRUE(allEnabled(page, "eval2", true));
    EXPECT_EQ(checkedText(page, "eval2"), "");

    AssessmentWidgetPelk stored(legLengthDiscrepancyPage());
    // A file holding Same together with a reason keeps that reason on reading and writes it back,
    // although its buttons stay disabled.
    ASSERT_TRUE(read(stored, "<lld>\n<eval1>Same</eval1>\n<eval2>Structural</eval2>\n</lld>\n").is_okay());
    EXPECT_EQ(checkedText(stored, "eval2"), "Structural");
    EXPECT_TRUE(allEnabled(stored, "eval2", false));
    EXPECT_EQ(written(stored), (NamedValues{{"eval1", "Same"}, {"eval2", "Structural"}, {"notes", ""}}));
}

TEST_F(LegPagesTest, ShoulderFlexionAndLegLengthWriteOneShapeUnderTheirOwnNames) {
    const std::vector<std::pair<const PageDescription*, std::pair<QString, QString>>> cases = {
        {&shoulderFlexionPage(), {"Limited ROM", "Asymmetric"}},
        {&legLengthDiscrepancyPage(), {"Right Longer", "Pelvic Rotation (Functional)"}},
    };
    for (const auto& [description, chosen] : cases) {
        AssessmentWidgetPelk page(*description);
        page.show();
        // Chosen in the other order, written in the page's.
        click(page, "eval2", chosen.second);
        click(page, "eval1", chosen.first);
        QTest::keyClicks(page.textField(description->valueIndex("notes")), "n");
        std::vector<std::string> elements;
        const NamedValues values = test::valuesOf(
            test::writtenXml([&](KZ::serializer& out) { EXPECT_TRUE(page.serialize(out).is_okay()); }), &elements);
        EXPECT_EQ(values, (NamedValues{{"eval1", chosen.first.toStdString()},
                                       {"eval2", chosen.second.toStdString()},
                                       {"notes", "n"}}));
        // `elements` collects the enclosing element name of each written value, so all three
        // values sit under the page's own key.
        EXPECT_EQ(elements, std::vector<std::string>(3, description->key.toStdString()));
    }
}

TEST_F(LegPagesTest, SameAndNeutralAreOrdinaryOptionsOnTheBoneAndThomasPages) {
    struct Case {
        const PageDescription* page;
        const char* key;
        const char* option;
    };
    // Each case picks a choice and an option that, unlike Same on the leg length page, must leave
    // every other choice as it was.
    const std::vector<Case> cases = {
        {&tibialTuberosityPage(), "femoral", "Same"},
        {&tibialTuberosityPage(), "tibial", "Same"},
        {&thomasTestITPage(), "leftEval", "Neutral"},
        {&thomasTestQuadHipPage(), "leftQuadEval", "Neutral"},
        {&thomasTestQuadHipPage(), "rightHipEval", "Neutral"},
    };
    for (const Case& c : cases) {
        AssessmentWidgetPelk page(*c.page);
        page.show();
        // Every other choice gets its last option first.
        for (const PageValue& value : c.page->values)
            if (value.kind == PageValue::Kind::Choice && value.key != c.key) click(page, value.key, value.options.last());
        const QStringList before = choices(page);
        click(page, c.key, c.option);
        QStringList after = choices(page);
        // The clicked choice's own entry is blanked so that only the other choices are compared
        // with the list from before.
        after[c.page->valueIndex(c.key)] = "";
        EXPECT_EQ(after, before) << c.page->title.toStdString() << " " << c.key;
        for (const PageValue& value : c.page->values) {
            if (value.kind != PageValue::Kind::Choice) continue;
            EXPECT_TRUE(allEnabled(page, value.key, true)) << c.page->title.toStdString() << " " << c.key;
        }
    }

    AssessmentWidgetPelk tibia(tibialTuberosityPage());
    ASSERT_TRUE(read(tibia, "<tibialTuberosity>\n<femoral>Left Longer</femoral>\n<notes>5 mm</notes>\n"
                            "</tibialTuberosity>\n")
                    .is_okay());
    // The tibial tuberosity page answers each code tried with an empty string, including 0 and
    // 81113.
    for (int code : {0, 81000, 81113, 81115, 81200}) EXPECT_EQ(tibia.textOfParam(code), "") << code;
    EXPECT_EQ(written(tibia), (NamedValues{{"femoral", "Left Longer"}, {"notes", "5 mm"}}));

    AssessmentWidgetPelk it(thomasTestITPage());
    // The Thomas IT page, unlike the tibial page, answers 81119 with the unknown-parameter text.
    EXPECT_EQ(it.textOfParam(81119), "Unknown Parameter: 81119");
}

}  // namespace
}  // namespace quarn
