/*
 * Checks how an assessment page's values become an XML element and come back, and what pages show
 * as tooltips, help HTML and code texts. Writes go through `test::writtenXml` and are read back
 * flat with `test::valuesOf`. Reads start after the page element's begin token, either from real
 * XML via `test::readFirstElement` or from a `ScriptedReader` that replays token sequences a
 * well-formed file cannot produce. Expected results are fixed literal tables per page, so changing
 * a page description means updating these tables.
 */
#include "assessment/page_descriptions.h"
#include "assessment/page_element.h"
#include "tests/assessment/element_io.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <map>
#include <tuple>

namespace quarn {
namespace {

using test::NamedValues;

// Replays tokens with the depth changes a reader would make, to reach the ends
// and errors a well-formed file never gives.
class ScriptedReader : public KZ::deserializer {
public:
    // One token to replay: `kind` is a KZ token constant or `kCloseTwo`, and `name` and `value`
    // are what `next_token` hands back.
    struct Step {
        int kind;
        std::string name;
        std::string value;
    };

    // There is no stream behind this reader, hence the null. Pre-pushed levels let the reader
    // start at a depth, as a real reader would after entering enclosing elements.
    explicit ScriptedReader(std::vector<Step> steps, int openLevels) : KZ::deserializer(nullptr), steps_(std::move(steps)) {
        for (int i = 0; i < openLevels; ++i) push_level("level", nullptr, KZ::token_begin_object);
    }

    // Once the steps run out it reports `token_end`, as a real reader does at end of input. Begin
    // and end object tokens push and pop levels so depth and `level_name` follow; list tokens
    // leave the level unchanged.
    int next_token(KZ::string8& name, KZ::string8& value) override {
        if (next_ == steps_.size()) return KZ::token_end;
        const Step& step = steps_[next_++];
        name = step.name;
        value = step.value;
        if (step.kind == KZ::token_begin_object) push_level(step.name, nullptr, KZ::token_begin_object);
        if (step.kind == KZ::token_end_object) pop_level();
        if (step.kind == kCloseTwo) {
            pop_level();
            pop_level();
            return KZ::token_end_object;
        }
        return step.kind;
    }

    // Never returned as is: `next_token` pops two levels for it and reports a single
    // `token_end_object`.
    static constexpr int kCloseTwo = 100;  // one end token that closes two levels

private:
    std::vector<Step> steps_;
    std::size_t next_ = 0;
};

// Builds the foot page's values in page order, with an empty text for every key missing from
// `chosen`. For example, only "rightArch" given fills that key's position and leaves all others
// empty.
QStringList footValues(const std::map<QString, QString>& chosen) {
    const PageDescription& page = footStructurePage();
    QStringList values;
    for (const PageValue& value : page.values) values << (chosen.count(value.key) ? chosen.at(value.key) : QString());
    return values;
}

// Output order follows the page's value order: leftFootEval is written before rightArch. The empty
// "notes" field is still written, while unchosen choices are left out. All three values land
// directly in the "footStructure" element.
TEST(PageElement, WritesTextFieldsAlwaysAndChoicesOnlyWhenChosenInTheirOrder) {
    const PageDescription& page = footStructurePage();
    const QStringList values = footValues({{"rightArch", "Mod Arch"}, {"leftFootEval", "Valgus"}, {"notes", ""}});
    std::vector<std::string> elements;
    const NamedValues written =
        test::valuesOf(test::writtenXml([&](KZ::serializer& out) { EXPECT_TRUE(writePageElement(out, page, values).is_okay()); }),
                       &elements);
    EXPECT_EQ(written, (NamedValues{{"leftFootEval", "Valgus"}, {"rightArch", "Mod Arch"}, {"notes", ""}}));
    EXPECT_EQ(elements, std::vector<std::string>(3, "footStructure"));

    // With all three values empty, only "notes" is written for the pelvis page.
    const NamedValues untouched = test::valuesOf(test::writtenXml(
        [&](KZ::serializer& out) { writePageElement(out, levelPelvisPage(), QStringList{"", "", ""}); }));
    EXPECT_EQ(untouched, (NamedValues{{"notes", ""}}));
}

// Name matching is exact: "LeftArch" is ignored, "rightArch" is found inside the nested <extra>,
// and "leftArch" after </footStructure> is never reached. Entities are decoded, so "&amp;" arrives
// as "&". The expected indices 0, 5 and 6 are positions in the page's values.
TEST(PageElement, ReadsKnownNamesAlsoFromNestedElementsAndStopsAtItsOwnEnd) {
    const std::string xml =
        "<footStructure>\n<leftFootEval>Varus</leftFootEval>\n<LeftArch>Low Arch</LeftArch>\n"
        "<extra>\n<rightArch>High Arch</rightArch>\n</extra>\n<notes>a &amp; b</notes>\n</footStructure>\n"
        "<leftArch>after the end</leftArch>\n";
    std::vector<std::pair<int, QString>> applied;
    // `readFirstElement` stops right after <footStructure> begins, so `readPageElement` starts
    // inside the page's element.
    const KZ::status result = test::readFirstElement(xml, [&](KZ::deserializer& in) {
        return readPageElement(in, footStructurePage(), [&](int v, const QString& t) { applied.emplace_back(v, t); });
    });
    EXPECT_TRUE(result.is_okay());
    const std::vector<std::pair<int, QString>> expected = {{0, "Varus"}, {5, "High Arch"}, {6, "a & b"}};
    EXPECT_EQ(applied, expected);
}

// Each case fixes the status the read returns and how many values were applied before it stopped.
// An error or the end of input still keeps values already read. Closing past the page stops before
// "y". Ends of a list or of a nested element do not stop the read, but the page's own end does, so
// "late" is never applied.
TEST(PageElement, ReadEndsAsTheReaderTellsIt) {
    using Step = ScriptedReader::Step;
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::uint16_t result;
        int applied;
    };
    const std::vector<Case> cases = {
        {"read error", {{KZ::token_value, "notes", "x"}, {KZ::token_error, "", ""}}, KZ::status_failure | 7, 1},
        // The page's element never closed: the input was cut short.
        {"end of input", {{KZ::token_value, "notes", "x"}}, KZ::status_failure | KZ::Error_UnexpectedEOF, 1},
        {"closes more than the page", {{ScriptedReader::kCloseTwo, "", ""}, {KZ::token_value, "notes", "y"}},
         KZ::status_failure | 6, 0},
        {"list and nested ends go on",
         {{KZ::token_begin_list, "_l", ""}, {KZ::token_end_list, "_l", ""}, {KZ::token_begin_object, "n", ""},
          {KZ::token_end_object, "n", ""}, {KZ::token_value, "notes", "z"}, {KZ::token_end_object, "", ""},
          {KZ::token_value, "notes", "late"}},
         KZ::status_okay, 1},
    };
    for (const Case& c : cases) {
        // Two levels start open, so a single `kCloseTwo` closes more than the page's own element.
        ScriptedReader in(c.steps, 2);
        int applied = 0;
        const KZ::status result = readPageElement(in, levelPelvisPage(), [&](int, const QString&) { ++applied; });
        EXPECT_EQ(result.value(), c.result) << c.what;
        EXPECT_EQ(applied, c.applied) << c.what;
    }
}

// Pelvis picture 2 and every knee picture come back wrapped in the HTML frame with a 300px div.
// The same "No Tooltip" text on a Plain picture comes back bare, and foot pictures have no tooltip
// at all.
TEST(PageElement, ToolTipsSitInTheFrameOrStandPlain) {
    const PageDescription& pelvis = levelPelvisPage();
    EXPECT_EQ(pictureToolTip(pelvis, pelvis.pictures[2]),
              "    <html>\n    <div style=\"width: 300px;\">Replace your hands with theirs, and apply pressure inward "
              "and down to find the top of the iliac crest, noting any differences in height</div>    </html>");
    const PageDescription& knees = kneePositionPage();
    for (const PagePicture& picture : knees.pictures)
        EXPECT_EQ(pictureToolTip(knees, picture),
                  "    <html>\n    <div style=\"width: 300px;\">No Tooltip</div>    </html>");
    EXPECT_EQ(pictureToolTip(knees, PagePicture("x.jpg", TipFrame::Plain, {"No Tooltip"})), "No Tooltip");
    const PageDescription& feet = footStructurePage();
    for (const PagePicture& picture : feet.pictures) EXPECT_TRUE(pictureToolTip(feet, picture).isEmpty());
}

// Each section's heading, the count of its numbered steps and of all its paragraphs.
using Outline = std::vector<std::tuple<QString, int, int>>;

// Each match is an <h1> heading followed by its adjacent run of <p> paragraphs. A paragraph counts
// as a step when it opens with digits, a dot and a space. The lazy `.*?` keeps one paragraph from
// swallowing the next. For example, "<h1>HOW</h1><p>1. a</p><p>b</p>" gives ("HOW", 1, 2). The
// paragraph count is incremented in the loop's step, once for each paragraph matched.
Outline helpOutline(const QString& html) {
    Outline outline;
    const QRegularExpression section("<h1>(.*?)</h1>((?:<p>.*?</p>)*)");
    const QRegularExpression paragraph("<p>(\\d+\\. )?");
    for (auto it = section.globalMatch(html); it.hasNext();) {
        const auto match = it.next();
        int steps = 0;
        int paragraphs = 0;
        for (auto p = paragraph.globalMatch(match.captured(2)); p.hasNext(); ++paragraphs)
            if (p.next().capturedLength(1) > 0) ++steps;
        outline.emplace_back(match.captured(1), steps, paragraphs);
    }
    return outline;
}

// Each page's help must sit in the full document frame and match its heading, step and paragraph
// table. Paragraph texts hold no '<', so every tag counted comes from `helpHtml`. Straight leg
// raise is the case where HOW has 5 steps among 8 paragraphs.
TEST(PageElement, HelpPagesHaveTheirFrameHeadingsAndSteps) {
    const std::vector<std::pair<const PageDescription*, Outline>> cases = {
        {&injuryHistoryPage(), {{"HOW", 0, 3}, {"WHY", 0, 2}}},
        {&experiencePage(), {{"HOW", 0, 1}, {"WHY", 0, 1}}},
        {&ischialTuberosityPage(), {{"HOW", 4, 4}, {"THINGS TO LOOK FOR", 0, 1}, {"NEW SADDLE?", 0, 1}, {"WHY", 0, 1}}},
        {&kneelingForefootPage(), {{"HOW", 5, 5}, {"THINGS TO LOOK FOR", 0, 1}, {"WHY", 0, 1}}},
        {&footStructurePage(), {{"HOW", 6, 6}, {"WHY", 0, 1}}},
        {&kneePositionPage(), {{"HOW", 2, 2}, {"TYPES OF ALIGNMENT", 3, 3}, {"WHY", 0, 1}}},
        {&levelPelvisPage(), {{"HOW", 4, 4}, {"ASYMMETRIES", 0, 1}, {"FEELING vs. SEEING", 0, 1}, {"WHY", 0, 1}}},
        {&spineCurvaturePage(), {{"HOW", 2, 2}, {"HOW THE SPINE CURVES", 0, 1}, {"WHY", 0, 1}}},
        {&scapularPositionPage(), {{"HOW", 3, 3}, {"WHAT THIS MEANS", 0, 1}, {"WHY", 0, 2}}},
        {&spinalFlexibilityPage(), {{"HOW", 3, 3}, {"WHAT IS HAPPENING HERE?", 0, 2}, {"WHY", 0, 1}}},
        {&cervicalSpinePage(), {{"HOW", 3, 3}, {"SECURE THE RIDER", 0, 1}, {"WHY", 0, 1}}},
        {&shoulderFlexionPage(), {{"HOW", 2, 2}, {"THINGS TO LOOK FOR", 0, 1}, {"WHY", 0, 3}}},
        {&footRotationPage(), {{"HOW", 4, 4}, {"EXAM TABLE ETIQUETTE", 0, 1}, {"WHY", 0, 1}}},
        {&straightLegRaisePage(),
         {{"HOW", 5, 8}, {"RANGES OF MOTION", 0, 1}, {"COINCIDE WITH FORWARD SPINAL FLEXION", 0, 1}, {"WHY", 0, 1}}},
        {&hipFlexionPage(), {{"HOW", 4, 4}, {"RANGES OF MOTION", 0, 1}, {"WHY", 0, 1}}},
        {&ankleFlexionPage(), {{"HOW", 3, 3}, {"WHY", 0, 1}}},
        {&legLengthDiscrepancyPage(),
         {{"HOW", 7, 7}, {"KEEP THE TENSION", 0, 1}, {"THINGS TO LOOK FOR", 0, 1}, {"WHY", 6, 7}}},
        {&tibialTuberosityPage(), {{"HOW", 5, 5}, {"THINGS TO LOOK FOR", 0, 1}, {"WHY", 0, 1}}},
        {&thomasTestITPage(), {{"HOW", 0, 1}, {"THINGS TO LOOK FOR", 0, 1}, {"WHY", 0, 1}}},
        {&thomasTestQuadHipPage(), {{"HOW", 7, 7}, {"THINGS TO LOOK FOR", 0, 1}, {"WHY", 0, 2}}},
        {&oneThirdKneeBendPage(), {{"HOW", 2, 2}, {"THINGS TO LOOK FOR", 0, 3}, {"WHY", 0, 3}}},
        {&coreStrengthPage(), {{"HOW", 5, 5}, {"FEELING MOVEMENT?", 0, 2}, {"WHY", 0, 1}}},
        {&qAnglePage(), {{"HOW", 3, 3}, {"WHAT IS Q-ANGLE?", 0, 1}, {"WHY", 0, 1}}},
    };
    for (const auto& [page, outline] : cases) {
        const QString html = helpHtml(page->help);
        EXPECT_TRUE(html.startsWith("<!DOCTYPE html><html><body><h1>")) << page->title.toStdString();
        EXPECT_TRUE(html.endsWith("</p></body></html>")) << page->title.toStdString();
        EXPECT_EQ(helpOutline(html), outline) << page->title.toStdString();
        for (const HelpSection& section : page->help)
            for (const QString& paragraph : section.paragraphs) EXPECT_FALSE(paragraph.contains('<'));
    }
}

// Every value of a page holding a text of its own: "<key>" for a field, its last
// option for a choice; `unchosen` choices hold nothing.
QStringList distinctValues(const PageDescription& page, const QStringList& unchosen = {}) {
    QStringList values;
    // `unchosen` only empties choices; a text field listed in it is still filled with its key.
    for (const PageValue& value : page.values) {
        if (value.kind == PageValue::Kind::Text)
            values << value.key;
        else
            values << (unchosen.contains(value.key) ? QString() : value.options.last());
    }
    return values;
}

// Every value holds a distinct text, so the returned text shows which value a code answers from.
// Codes a page does not answer give either "Unknown Parameter: <code>" or an empty text depending
// on the case, for example 81012 on the injury history page versus 81201 and 90000 on the ischial
// tuberosity page.
TEST(PageElement, CodesAnswerFromTheirValues) {
    struct Case {
        const PageDescription* page;
        int code;
        const char* text;
    };
    const std::vector<Case> cases = {
        {&injuryHistoryPage(), 81000, "neck"},
        {&injuryHistoryPage(), 81004, "LLD"},
        {&injuryHistoryPage(), 81009, "hands"},
        {&injuryHistoryPage(), 81010, "orthotics"},
        {&injuryHistoryPage(), 81011, "misc"},
        {&injuryHistoryPage(), 81012, "Unknown Parameter: 81012"},
        {&experiencePage(), 81012, "cyclingBackground"},
        {&experiencePage(), 81013, "Pro"},
        {&experiencePage(), 81014, "15+"},
        {&experiencePage(), 81015, "otherActivities"},
        {&experiencePage(), 81017, "cyclingDiscomfort"},
        {&experiencePage(), 81019, "notes"},
        {&ischialTuberosityPage(), 81200, "ischialTuberosity"},
        {&ischialTuberosityPage(), 81201, ""},
        {&ischialTuberosityPage(), 90000, ""},
        {&kneelingForefootPage(), 81021, "Valgus, Significant"},
        {&spineCurvaturePage(), 81303, "Kyphosis (Hunchback), Significant"},
        {&spineCurvaturePage(), 81304, "notes"},
        {&spineCurvaturePage(), 81305, "Unknown Parameter: 81305"},
        {&scapularPositionPage(), 81307, "Winged, Significant"},
        {&scapularPositionPage(), 81308, "notes"},
        {&spinalFlexibilityPage(), 81300, "Significant Limitations"},
        {&spinalFlexibilityPage(), 81301, "Scoliosis, Sig"},
        {&spinalFlexibilityPage(), 81302, "notes"},
        {&cervicalSpinePage(), 81309, "Limited ROM"},
        {&cervicalSpinePage(), 81311, "notes"},
        {&shoulderFlexionPage(), 81305, "Limited ROM, Asymmetric"},
        {&shoulderFlexionPage(), 81306, "notes"},
        {&footRotationPage(), 81028, "Toe Out, Significant"},
        {&footRotationPage(), 81030, "notes"},
        {&footRotationPage(), 81031, "Unknown Parameter: 81031"},
        {&straightLegRaisePage(), 81104, "Limited ROM"},
        {&straightLegRaisePage(), 81105, "leftMeasurement"},
        {&straightLegRaisePage(), 81106, "rightMeasurement"},
        {&straightLegRaisePage(), 81107, "notes"},
        {&hipFlexionPage(), 81109, "Limited ROM"},
        {&hipFlexionPage(), 81111, "rightMeasurement"},
        {&hipFlexionPage(), 81112, "notes"},
        {&ankleFlexionPage(), 81032, "Limited ROM, Asymmetric"},
        {&ankleFlexionPage(), 81033, "notes"},
        {&legLengthDiscrepancyPage(), 81113, "Right Longer"},
        {&legLengthDiscrepancyPage(), 81114, "Pelvic Rotation (Functional)"},
        {&legLengthDiscrepancyPage(), 81115, "notes"},
        {&tibialTuberosityPage(), 81000, ""},
        {&thomasTestITPage(), 81117, "Significant"},
        {&thomasTestITPage(), 81118, "notes"},
        {&thomasTestQuadHipPage(), 81128, "Significant"},
        {&thomasTestQuadHipPage(), 81132, "notes"},
        {&thomasTestQuadHipPage(), 81133, "Unknown Parameter: 81133"},
        {&oneThirdKneeBendPage(), 81122, "Unstable"},
        {&oneThirdKneeBendPage(), 81124, "Varus, Significant"},
        {&oneThirdKneeBendPage(), 81126, "Unstable"},
        {&oneThirdKneeBendPage(), 81127, "notes"},
        {&coreStrengthPage(), 81312, "Significant"},
        {&qAnglePage(), 81134, "notes"},
        {&qAnglePage(), 81135, "Unknown Parameter: 81135"},
    };
    // Each page is given its own `distinctValues`, so the same code can answer differently per
    // page, as 81012 and 81305 do.
    for (const Case& c : cases)
        EXPECT_EQ(pageCodeText(*c.page, c.code, distinctValues(*c.page)), c.text) << c.code;
}

// With "ridingStyle" left unchosen, code 81013 answers empty and no ridingStyle value is written.
// Every other value, including "hoursPerWeek" as "15+", is still written in the order shown.
TEST(PageElement, ExperienceWithoutARidingStyleWritesNone) {
    const PageDescription& page = experiencePage();
    const QStringList values = distinctValues(page, {"ridingStyle"});
    EXPECT_EQ(pageCodeText(page, 81013, values), "");
    const NamedValues written =
        test::valuesOf(test::writtenXml([&](KZ::serializer& out) { writePageElement(out, page, values); }));
    EXPECT_EQ(written, (NamedValues{{"hoursPerWeek", "15+"},
                                    {"cyclingBackground", "cyclingBackground"},
                                    {"cyclingDiscomfort", "cyclingDiscomfort"},
                                    {"goals", "goals"},
                                    {"occupation", "occupation"},
                                    {"otherActivities", "otherActivities"},
                                    {"notes", "notes"}}));
}

}  // namespace
}  // namespace quarn
