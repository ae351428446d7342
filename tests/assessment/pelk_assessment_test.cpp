// The current-format assessment file without widgets: which page answers each
// report code, and the file read and written as the reports see it.

#include "assessment/pelk_assessment.h"
#include "tests/assessment/element_io.h"
#include "tests/assessment/full_assessment.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quarn {
namespace {

// One row per report code. `detail` is not always a severity: for ankle flexion and shoulder
// flexion, it is the page's second evaluation.
struct CodeCase {
    int code;
    const char* page;    // the element of the page that owns the code
    const char* value;   // the value whose text the code gives
    const char* detail;  // a severity joined to it with ", "
};

// Every report code of the assessment.
const CodeCase allCodes[] = {
    {81000, "injuryHistory", "neck", nullptr},
    {81001, "injuryHistory", "shoulders", nullptr},
    {81002, "injuryHistory", "midBack", nullptr},
    {81003, "injuryHistory", "lowBack", nullptr},
    {81004, "injuryHistory", "LLD", nullptr},
    {81005, "injuryHistory", "hips", nullptr},
    {81006, "injuryHistory", "knees", nullptr},
    {81007, "injuryHistory", "ankles", nullptr},
    {81008, "injuryHistory", "feet", nullptr},
    {81009, "injuryHistory", "hands", nullptr},
    {81010, "injuryHistory", "orthotics", nullptr},
    {81011, "injuryHistory", "misc", nullptr},
    {81012, "experience", "cyclingBackground", nullptr},
    {81013, "experience", "ridingStyle", nullptr},
    {81014, "experience", "hoursPerWeek", nullptr},
    {81015, "experience", "otherActivities", nullptr},
    {81016, "experience", "goals", nullptr},
    {81017, "experience", "cyclingDiscomfort", nullptr},
    {81018, "experience", "occupation", nullptr},
    {81019, "experience", "notes", nullptr},
    {81020, "kneelingForefoot", "leftEval", "leftSeverity"},
    {81021, "kneelingForefoot", "rightEval", "rightSeverity"},
    {81022, "kneelingForefoot", "notes", nullptr},
    {81023, "footStructure", "leftFootEval", "leftFootSeverity"},
    {81024, "footStructure", "rightFootEval", "rightFootSeverity"},
    {81025, "footStructure", "leftArch", nullptr},
    {81026, "footStructure", "rightArch", nullptr},
    {81027, "footStructure", "notes", nullptr},
    {81028, "footRotation", "dorsiEval", "dorsiSeverity"},
    {81029, "footRotation", "leanEval", "leanSeverity"},
    {81030, "footRotation", "notes", nullptr},
    {81031, "ankleFlexion", "dorsiEval1", "dorsiEval2"},
    {81032, "ankleFlexion", "plantarEval1", "plantarEval2"},
    {81033, "ankleFlexion", "notes", nullptr},
    {81101, "kneePosition", "eval", "severity"},
    {81102, "kneePosition", "notes", nullptr},
    {81103, "straightLegRaise", "leftEval", nullptr},
    {81104, "straightLegRaise", "rightEval", nullptr},
    {81105, "straightLegRaise", "leftMeasurement", nullptr},
    {81106, "straightLegRaise", "rightMeasurement", nullptr},
    {81107, "straightLegRaise", "notes", nullptr},
    {81108, "hipFlexion", "leftEval", nullptr},
    {81109, "hipFlexion", "rightEval", nullptr},
    {81110, "hipFlexion", "leftMeasurement", nullptr},
    {81111, "hipFlexion", "rightMeasurement", nullptr},
    {81112, "hipFlexion", "notes", nullptr},
    {81113, "lld", "eval1", nullptr},
    {81114, "lld", "eval2", nullptr},
    {81115, "lld", "notes", nullptr},
    {81116, "thomasTestIT", "leftEval", nullptr},
    {81117, "thomasTestIT", "rightEval", nullptr},
    {81118, "thomasTestIT", "notes", nullptr},
    {81121, "oneThirdKneeBend", "leftHip", nullptr},
    {81122, "oneThirdKneeBend", "rightHip", nullptr},
    {81123, "oneThirdKneeBend", "leftKneeEval", "leftKneeSeverity"},
    {81124, "oneThirdKneeBend", "rightKneeEval", "rightKneeSeverity"},
    {81125, "oneThirdKneeBend", "leftFoot", nullptr},
    {81126, "oneThirdKneeBend", "rightFoot", nullptr},
    {81127, "oneThirdKneeBend", "notes", nullptr},
    {81128, "thomasTestQuadHip", "leftQuadEval", nullptr},
    {81129, "thomasTestQuadHip", "rightQuadEval", nullptr},
    {81130, "thomasTestQuadHip", "leftHipEval", nullptr},
    {81131, "thomasTestQuadHip", "rightHipEval", nullptr},
    {81132, "thomasTestQuadHip", "notes", nullptr},
    {81133, "qAngle", "eval", nullptr},
    {81134, "qAngle", "notes", nullptr},
    {81200, "ischialTuberosity", "ischialTuberosity", nullptr},
    {81300, "spinalFlexibility", "eval1", nullptr},
    {81301, "spinalFlexibility", "eval2", "severity2"},
    {81302, "spinalFlexibility", "notes", nullptr},
    {81303, "spineCurvature", "eval", "severity"},
    {81304, "spineCurvature", "notes", nullptr},
    {81305, "shoulderFlexion", "eval1", "eval2"},
    {81306, "shoulderFlexion", "notes", nullptr},
    {81307, "scapularPosition", "eval", "severity"},
    {81308, "scapularPosition", "notes", nullptr},
    {81309, "cervicalSpine", "eval1", nullptr},
    {81310, "cervicalSpine", "eval2", nullptr},
    {81311, "cervicalSpine", "notes", nullptr},
    {81312, "coreStrength", "eval1", nullptr},
    {81313, "coreStrength", "notes", nullptr},
    {81314, "levelPelvis", "eval", "severity"},
    {81315, "levelPelvis", "notes", nullptr},
};

// The text a page of `record` holds under `key`; a marker when there is no such value.
QString textOf(const PelkAssessmentRecord& record, const QString& page, const QString& key) {
    // A page's position in assessmentPages is also its index into record.values, so both must keep
    // the same order. Missing pages or keys yield visible marker text instead of indexing with a
    // negative value index.
    const auto& pages = assessmentPages();
    for (std::size_t p = 0; p < pages.size(); ++p) {
        if (pages[p]->key != page) continue;
        const int value = pages[p]->valueIndex(key);
        return value >= 0 ? record.values[p][value] : QStringLiteral("<no value %1>").arg(key);
    }
    return QStringLiteral("<no page %1>").arg(page);
}

// Wraps the record in an "Assessment" root so the output matches a whole file. A failed serialize
// fails the test, but the text is still returned for comparison.
std::string written(const PelkAssessmentRecord& record) {
    return test::writtenXml([&](KZ::serializer& out) {
        out.begin_object("Assessment");
        EXPECT_TRUE(record.serialize(out).is_okay());
        out.end_object();
    });
}

TEST(PelkAssessmentTest, EveryCodeGivesItsValueFromThePageThatOwnsIt) {
    // The count guards the table: a code added to or removed from the table without updating it
    // fails here first.
    ASSERT_EQ(std::size(allCodes), 83u);
    const PelkAssessmentRecord record = test::fullAssessment();
    for (const CodeCase& c : allCodes) {
        QString expected = textOf(record, c.page, c.value);
        if (c.detail) expected += QStringLiteral(", ") + textOf(record, c.page, c.detail);
        EXPECT_EQ(record.textOfParam(c.code).toStdString(), expected.toStdString()) << c.code;
        // The full assessment fills every value, so an empty result cannot pass by matching an
        // empty expectation.
        EXPECT_FALSE(record.textOfParam(c.code).isEmpty()) << c.code;
    }
}

// Codes that no page owns fall into a page's range, and that page answers. Every page shown
// answers with the unknown marker, except the sit-bone page, which answers 81201 with an empty
// string. Codes below the first page, negative codes and the largest int are covered too.
TEST(PelkAssessmentTest, CodesNoPageOwnsGetTheAnswerOfTheRangeTheyFallIn) {
    const PelkAssessmentRecord record = test::fullAssessment();
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {80000, "Unknown Parameter: 80000"},  // below every page
        {-5, "Unknown Parameter: -5"},
        {81034, "Unknown Parameter: 81034"},  // ankle flexion's range
        {81119, "Unknown Parameter: 81119"},  // the first Thomas test's range
        {81135, "Unknown Parameter: 81135"},  // the Q-angle's range
        {81201, ""},                          // the sit-bone page answers nothing else
        {81316, "Unknown Parameter: 81316"},  // the level pelvis takes all above
        {2147483647, "Unknown Parameter: 2147483647"},
    };
    for (const auto& c : cases) EXPECT_EQ(record.textOfParam(c.code).toStdString(), c.text) << c.code;
}

TEST(PelkAssessmentTest, AFileIsWrittenWithEveryPageInFileOrderAndReadBackWhole) {
    const PelkAssessmentRecord full = test::fullAssessment();
    const std::string xml = written(full);
    std::vector<std::string> elements;
    const test::NamedValues values = test::valuesOf(xml, &elements);
    ASSERT_GE(values.size(), 3u);
    // The first three values are the header: version 7.0 and assessment type 1, ahead of any page.
    EXPECT_EQ(values[0], (std::pair<std::string, std::string>{"MajorVersion", "7"}));
    EXPECT_EQ(values[1], (std::pair<std::string, std::string>{"MinorVersion", "0"}));
    EXPECT_EQ(values[2], (std::pair<std::string, std::string>{"AssessmentType", "1"}));
    std::vector<std::string> pageOrder;
    // Each page writes several elements, so collapsing runs of the same name leaves one entry per
    // page in file order. File order differs from report code order.
    for (std::size_t i = 3; i < elements.size(); ++i)
        if (pageOrder.empty() || pageOrder.back() != elements[i]) pageOrder.push_back(elements[i]);
    EXPECT_EQ(pageOrder, (std::vector<std::string>{
                             "injuryHistory", "experience", "ischialTuberosity", "kneelingForefoot", "footStructure",
                             "hipFlexion", "kneePosition", "levelPelvis", "spineCurvature", "scapularPosition",
                             "spinalFlexibility", "cervicalSpine", "shoulderFlexion", "footRotation",
                             "straightLegRaise", "ankleFlexion", "lld", "tibialTuberosity", "thomasTestQuadHip",
                             "thomasTestIT", "oneThirdKneeBend", "coreStrength", "qAngle"}));

    PelkAssessmentRecord read;
    ASSERT_TRUE(test::readFirstElement(xml, [&](KZ::deserializer& in) { return read.deserialize(in); }).is_okay());
    // Round trip: the read values must equal the originals, and rewriting them must give the same
    // text byte for byte.
    EXPECT_EQ(read.values, full.values);
    EXPECT_EQ(written(read), xml);
}

// A version 6 file with pages out of order, one page nested inside an unknown element, and an
// option the knee position page does not offer.
TEST(PelkAssessmentTest, ReadingTakesPagesInAnyOrderAndInsideUnknownElementsAndKeepsOnlyKnownOptions) {
    const std::string xml =
        "<Assessment>\n<MajorVersion>6</MajorVersion>\n"
        "<qAngle>\n<eval>Mild</eval>\n<notes>late</notes>\n</qAngle>\n"
        "<extra>\n<kneePosition>\n<eval>Sideways</eval>\n<notes>nested</notes>\n</kneePosition>\n</extra>\n"
        "<injuryHistory>\n<neck>stiff</neck>\n</injuryHistory>\n</Assessment>\n";
    PelkAssessmentRecord record;
    std::istringstream text(xml);
    KZ::deserializer_XML in(&text);
    KZ::string8 name, value;
    // The record reads the contents of the root, so the root's begin token is consumed first.
    ASSERT_EQ(in.next_token(name, value), KZ::token_begin_object);
    ASSERT_TRUE(record.deserialize(in).is_okay());
    EXPECT_EQ(record.textOfParam(81133).toStdString(), "Mild");
    EXPECT_EQ(record.textOfParam(81134).toStdString(), "late");
    EXPECT_EQ(record.textOfParam(81102).toStdString(), "nested");
    // "Sideways" is dropped because it is not an option, while the same page's notes are kept.
    EXPECT_EQ(record.textOfParam(81101).toStdString(), "") << "not an option of the page";
    EXPECT_EQ(record.textOfParam(81000).toStdString(), "stiff");
    // The unknown element is logged once, by name, without failing the read.
    ASSERT_EQ(in.error_count(), 1);
    EXPECT_EQ(in.error_code(0), KZ::Error_UnknownTag);
    EXPECT_EQ(in.error_text(0), "extra");
    // After the read, the next token is the end, which shows the reader consumed the whole root.
    EXPECT_EQ(in.next_token(name, value), KZ::token_end) << "read to the end of the root";
}

}  // namespace
}  // namespace quarn
