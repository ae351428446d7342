/*
 * Tests the operator record: its exact file layout and round trip, how reading handles repeated
 * reads, unknown elements and loose codes, and how a password hash read from a file is upgraded.
 * It also tests how measurement groups are owned, copied and removed. The record takes its groups
 * as unique_ptr, hands out raw pointers for lookups, and gives ownership back on removal. Copies
 * between operators make new group objects.
 */
#include "core/records/user_operator.h"
#include "tests/core/records/record_test_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace quarn {
namespace {

using test::crlfLines;

std::unique_ptr<MeasurementGroup> group(const QString& title, std::initializer_list<int> codes) {
    auto g = std::make_unique<MeasurementGroup>(title);
    for (int code : codes) {
        g->addMeasurement(code);
    }
    return g;
}

class OperatorRecordTest : public test::RecordTest {};

// Booleans are written as True or False, and untouched settings show their defaults, such as 5
// strokes and A4. Each multi-line text becomes one segment per line: "\nb" gives an empty segment
// and a b segment, an empty text gives one empty segment, and "x\n\ny" gives three. A group with
// no codes still writes its title.
TEST_F(OperatorRecordTest, WritesExactBytesAndReadsThemBack) {
    UserOperator op;
    op.lastName = "Smith";
    op.firstName = "Ann";
    op.email = "Admin";
    op.languageIndex = 2;
    op.tarvelFitter = true;
    op.reportTemplateLocation = "/t/<en>";
    op.predefinedTextA = "\nb";
    op.predefinedTextC = "x\n\ny";
    op.addMeasurementGroup(group("Knee", {10001, 10002}));
    op.addMeasurementGroup(group("", {}));

    const std::string expected = crlfLines({
        "<operator>",
        "\t<lastname>Smith</lastname>",
        "\t<firstname>Ann</firstname>",
        "\t<suffix></suffix>",
        "\t<phone></phone>",
        "\t<e-mail>Admin</e-mail>",
        "\t<passwordHash></passwordHash>",
        "\t<slidingWindowStrokeCount>5</slidingWindowStrokeCount>",
        "\t<languageIndex>2</languageIndex>",
        "\t<reportPageSize>A4</reportPageSize>",
        "\t<displayQuarnRanges>True</displayQuarnRanges>",
        "\t<useFlexedKneeAngle>True</useFlexedKneeAngle>",
        "\t<displayDiffColumn>True</displayDiffColumn>",
        "\t<useHighContrastTheme>False</useHighContrastTheme>",
        "\t<tarvelFitter>True</tarvelFitter>",
        "\t<reportPDFLocation></reportPDFLocation>",
        "\t<reportTemplateLocation>/t/&lt;en&gt;</reportTemplateLocation>",
        "\t<kroExportLocation></kroExportLocation>",
        "\t<predefinedTextA>",
        "\t\t<segment></segment>",
        "\t\t<segment>b</segment>",
        "\t</predefinedTextA>",
        "\t<predefinedTextB>",
        "\t\t<segment></segment>",
        "\t</predefinedTextB>",
        "\t<predefinedTextC>",
        "\t\t<segment>x</segment>",
        "\t\t<segment></segment>",
        "\t\t<segment>y</segment>",
        "\t</predefinedTextC>",
        "\t<measurementGroup>",
        "\t\t<title>Knee</title>",
        "\t\t<id>10001</id>",
        "\t\t<id>10002</id>",
        "\t</measurementGroup>",
        "\t<measurementGroup>",
        "\t\t<title></title>",
        "\t</measurementGroup>",
        "</operator>",
    });
    EXPECT_EQ(written(op, "7.operator"), expected);

    // A fresh record reads everything back: the unescaped template path, the empty text B, and
    // both groups with their codes in order.
    UserOperator back;
    back.set_file_name(path("7.operator"));
    ASSERT_TRUE(back.read_file().is_okay());
    EXPECT_EQ(back.email, "Admin");
    EXPECT_EQ(back.languageIndex, 2);
    EXPECT_TRUE(back.tarvelFitter);
    EXPECT_FALSE(back.useHighContrastTheme);
    EXPECT_EQ(back.reportTemplateLocation, "/t/<en>");
    EXPECT_EQ(back.predefinedTextA, "\nb");
    EXPECT_EQ(back.predefinedTextB, "");
    EXPECT_EQ(back.predefinedTextC, "x\n\ny");
    ASSERT_EQ(back.measurementGroupCount(), 2);
    EXPECT_EQ(back.measurementGroup(0)->title, "Knee");
    EXPECT_EQ(back.measurementGroup(0)->codes(), QVector<int>({10001, 10002}));
    EXPECT_EQ(back.measurementGroup(1)->title, "");
    EXPECT_TRUE(back.measurementGroup(1)->codes().isEmpty());
}

// Reading the same file twice into one record still leaves a single group, so a read replaces the
// groups and texts already held instead of adding to them.
TEST_F(OperatorRecordTest, ReadingAgainReplacesGroupsAndTexts) {
    UserOperator op;
    op.predefinedTextA = "note";
    op.addMeasurementGroup(group("Hip", {3}));
    written(op, "1.operator");
    ASSERT_TRUE(op.read_file().is_okay());
    ASSERT_TRUE(op.read_file().is_okay());
    EXPECT_EQ(op.measurementGroupCount(), 1);
    EXPECT_EQ(op.predefinedTextA, "note");
}

// An unknown element is skipped whole, nested elements included, so the languageIndex 9 and the
// group inside extra have no effect. A message naming the element goes to standard output, and the
// read still succeeds. Group ids keep their leading digits, giving 12 for 12abc and 0 for abc. An
// unknown element inside a group is ignored.
TEST_F(OperatorRecordTest, SkipsUnknownObjectsAndReadsLooseGroupCodes) {
    UserOperator op;
    const std::string file = crlfLines({
        "<operator>",
        "\t<e-mail>a@b.c</e-mail>",
        "\t<extra>",
        "\t\t<languageIndex>9</languageIndex>",
        "\t\t<measurementGroup>",
        "\t\t\t<title>hidden</title>",
        "\t\t</measurementGroup>",
        "\t</extra>",
        "\t<measurementGroup>",
        "\t\t<title>G</title>",
        "\t\t<id>12abc</id>",
        "\t\t<id>abc</id>",
        "\t\t<note>ignored</note>",
        "\t</measurementGroup>",
        "\t<languageIndex>3</languageIndex>",
        "\t<displayDiffColumn>true</displayDiffColumn>",
        "</operator>",
    });
    testing::internal::CaptureStdout();
    const KZ::status status = readFrom(op, file);
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(status.is_okay());
    EXPECT_NE(printed.find("Error unknown tag: extra"), std::string::npos);
    EXPECT_EQ(op.email, "a@b.c");
    EXPECT_EQ(op.languageIndex, 3);
    EXPECT_FALSE(op.displayDiffColumn);  // only "True" is true
    ASSERT_EQ(op.measurementGroupCount(), 1);
    EXPECT_EQ(op.measurementGroup(0)->title, "G");
    EXPECT_EQ(op.measurementGroup(0)->codes(), QVector<int>({12, 0}));
}

// A hash read from the file stays as it is while checks fail. The first correct check replaces it
// with a pbkdf2-sha256 hash. That new hash must survive a write and a read and still accept the
// same password.
TEST_F(OperatorRecordTest, LegacyHashFromAFileIsReplacedAfterTheRightPassword) {
    UserOperator op;
    const std::string file = crlfLines({
        "<operator>",
        "\t<e-mail>old</e-mail>",
        "\t<passwordHash>5eb65d433a752f20d1da4eb86c784c8a</passwordHash>",
        "</operator>",
    });
    ASSERT_TRUE(readFrom(op, file, "3.operator").is_okay());
    EXPECT_FALSE(op.checkPassword("wrong"));
    EXPECT_EQ(op.passwordHash(), "5eb65d433a752f20d1da4eb86c784c8a");

    ASSERT_TRUE(op.checkPassword("secret"));
    EXPECT_TRUE(op.passwordHash().startsWith("pbkdf2-sha256$"));
    written(op, "3.operator");

    UserOperator back;
    back.set_file_name(path("3.operator"));
    ASSERT_TRUE(back.read_file().is_okay());
    EXPECT_EQ(back.passwordHash(), op.passwordHash());
    EXPECT_TRUE(back.checkPassword("secret"));
}

// copySettingsFrom copies the stroke count, page size, knee and theme flags, predefined texts and
// template location. It leaves language, PDF location and email as they were. The source's groups
// are added after the target's own as new objects, so changing or destroying the source afterwards
// does not touch them.
TEST(OperatorGroups, CopiesAreDeepAndOutliveTheirSource) {
    UserOperator target;
    target.addMeasurementGroup(group("Own", {1}));
    {
        auto source = std::make_unique<UserOperator>();
        source->slidingWindowStrokeCount = 9;
        source->languageIndex = 4;
        source->reportPDFLocation = "/pdf";
        source->reportPageSize = "Letter";
        source->useFlexedKneeAngle = false;
        source->useHighContrastTheme = true;
        source->predefinedTextB = "b";
        source->reportTemplateLocation = "/tpl";
        source->email = "src";
        source->addMeasurementGroup(group("Shared", {7, 8}));

        target.copySettingsFrom(*source);
        source->measurementGroup(0)->title = "changed in source";
        source->measurementGroup(0)->addMeasurement(99);
        EXPECT_NE(target.measurementGroup(1), source->measurementGroup(0));
    }
    EXPECT_EQ(target.slidingWindowStrokeCount, 9);
    EXPECT_EQ(target.reportPageSize, "Letter");
    EXPECT_FALSE(target.useFlexedKneeAngle);
    EXPECT_TRUE(target.useHighContrastTheme);
    EXPECT_EQ(target.predefinedTextB, "b");
    EXPECT_EQ(target.reportTemplateLocation, "/tpl");
    EXPECT_EQ(target.languageIndex, 0);
    EXPECT_EQ(target.reportPDFLocation, "");
    EXPECT_EQ(target.email, "");
    ASSERT_EQ(target.measurementGroupCount(), 2);
    EXPECT_EQ(target.measurementGroup(0)->title, "Own");
    EXPECT_EQ(target.measurementGroup(1)->title, "Shared");
    EXPECT_EQ(target.measurementGroup(1)->codes(), QVector<int>({7, 8}));

    UserOperator other;
    other.addMeasurementGroup(group("A", {1}));
    other.addMeasurementGroup(group("B", {2}));
    // replaceMeasurementGroups drops the target's groups and copies the other record's, again as
    // separate objects.
    target.replaceMeasurementGroups(other);
    ASSERT_EQ(target.measurementGroupCount(), 2);
    EXPECT_EQ(target.measurementGroup(0)->title, "A");
    EXPECT_NE(target.measurementGroup(0), other.measurementGroup(0));
}

// Removing a group gives ownership of that same object back to the caller and keeps the others in
// order. A pointer that is no longer held gives nullptr. Title lookup is case-sensitive.
TEST(OperatorGroups, RemoveHandsTheGroupBackAndKeepsTheOrder) {
    UserOperator op;
    op.addMeasurementGroup(group("A", {}));
    op.addMeasurementGroup(group("B", {}));
    op.addMeasurementGroup(group("C", {}));
    MeasurementGroup* b = op.measurementGroup(1);
    EXPECT_TRUE(op.hasMeasurementGroup("B"));
    EXPECT_FALSE(op.hasMeasurementGroup("b"));

    std::unique_ptr<MeasurementGroup> removed = op.removeMeasurementGroup(b);
    ASSERT_EQ(removed.get(), b);
    EXPECT_FALSE(op.hasMeasurementGroup("B"));
    ASSERT_EQ(op.measurementGroupCount(), 2);
    EXPECT_EQ(op.measurementGroup(0)->title, "A");
    EXPECT_EQ(op.measurementGroup(1)->title, "C");
    EXPECT_EQ(op.removeMeasurementGroup(b), nullptr);
}

}  // namespace
}  // namespace quarn
