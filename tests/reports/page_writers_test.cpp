/*
 * Checks the cover, legacy assessment and kro page writers through textOfParam, which turns a
 * numeric code into the text a page shows, and through createReport, which fills a template's
 * ~code; markers into a report file. Each writer takes a ReportRecords from the WritersTest
 * fixture and answers from it alone: ranges of codes go to different records, and a code none of
 * them knows returns a message naming a record class or, with no records, the writer itself. Typed
 * text comes back escaped, while notes that already hold converted line breaks keep their <br>.
 */
#include "assessment/assessment_activity_data.h"
#include "core/records/activity_kro_data.h"
#include "core/records/html_text.h"
#include "reports/reporter_assessment.h"
#include "reports/reporter_cover.h"
#include "reports/reporter_kro.h"
#include "tests/reports/writers_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace quarn {
namespace {

// The tests that take this path call only textOfParam, so the file is never looked for.
const KZ::path_parts noTemplate(KZ::string8("unused.html"));

class PageWritersTest : public test::WritersTest {};

// One code with what each of the two writers returns for it.
struct RangeCase {
    int code;
    const char* cover;   // what the cover page shows
    const char* legacy;  // what the legacy assessment page shows
};

class CoverRangesTest : public test::WritersTest, public ::testing::WithParamInterface<RangeCase> {};

// Builds both writers on the same records, the legacy one over an empty assessment, so a code's
// two answers differ only by each writer's ranges.
TEST_P(CoverRangesTest, EachRangeAsksItsRecord) {
    const RangeCase& c = GetParam();
    AssessmentActivityData assessment;
    reporter_cover cover(records(), noTemplate);
    reporter_assessment legacy(records(), &assessment, noTemplate);
    EXPECT_EQ(cover.textOfParam(c.code), QString::fromUtf8(c.cover));
    EXPECT_EQ(legacy.textOfParam(c.code), QString::fromUtf8(c.legacy));
}

// Codes 10 and 99 answer alike in both writers, as do 100 and 101; 310, 400 and 70020 give text
// only through the cover; 70030 is unknown to the cover but gives the client's first name on the
// legacy page, which answers "<!--" for 105000 and -1.
INSTANTIATE_TEST_SUITE_P(
    Codes, CoverRangesTest,
    ::testing::Values(RangeCase{10, "program 10", "program 10"}, RangeCase{99, "program 99", "program 99"},
                      RangeCase{100, "Ann", "Ann"}, RangeCase{101, "Lee", "Lee"},
                      RangeCase{299, "UserClient::textOfParam Unknown Parameter code: 299",
                                "UserClient::textOfParam Unknown Parameter code: 299"},
                      RangeCase{310, "Saddle up 5 mm", "UserClient::textOfParam Unknown Parameter code: 310"},
                      RangeCase{400, "Studio", "UserClient::textOfParam Unknown Parameter code: 400"},
                      RangeCase{70020, "Alpha, Road", "UserClient::textOfParam Unknown Parameter code: 70020"},
                      RangeCase{70030, "BikeFrame::textOfParam Unknown Parameter code: 70030", "Ann"},
                      RangeCase{105000, "BikeFrame::textOfParam Unknown Parameter code: 105000", "<!--"},
                      RangeCase{-1, "BikeFrame::textOfParam Unknown Parameter code: -1", "<!--"}),
    [](const ::testing::TestParamInfo<RangeCase>& info) {
        // Test names may hold only letters, digits and underscores, so -1 becomes "Minus1" and 10
        // becomes "Code10".
        const int code = info.param.code;
        return (code < 0 ? std::string("Minus") : std::string("Code")) + std::to_string(code < 0 ? -code : code);
    });

// The pages read the records they are given, never the program's active session.
TEST_F(PageWritersTest, CoverAnswersFromTheGivenRecordsAndWithoutThemSaysTheCodeIsUnknown) {
    // Clears the program's active records, so answers can only come from the records handed to
    // each writer.
    setRecordContext(RecordContext{});
    reporter_cover given(records(), noTemplate);
    EXPECT_EQ(given.textOfParam(100), QStringLiteral("Ann"));
    EXPECT_EQ(given.textOfParam(70020), QStringLiteral("Alpha, Road"));
    // With empty records the cover reports every code as unknown under its own name, client, frame
    // and site codes alike.
    reporter_cover none(ReportRecords{}, noTemplate);
    EXPECT_EQ(none.textOfParam(100), QStringLiteral("reporter_cover::textOfParam Unknown Parameter code: 100"));
    EXPECT_EQ(none.textOfParam(70020), QStringLiteral("reporter_cover::textOfParam Unknown Parameter code: 70020"));
    EXPECT_EQ(none.textOfParam(400), QStringLiteral("reporter_cover::textOfParam Unknown Parameter code: 400"));
}

// Five exercises take codes 80000 to 80004.
TEST_F(PageWritersTest, LegacyAssessmentGivesOneBlockPerExerciseThenClosesTheRestInAComment) {
    AssessmentActivityData assessment;
    for (int i = 0; i < 5; ++i) {
        auto exercise = std::make_unique<AssessmentExerciseData>(QStringLiteral("Exercise %1").arg(i));
        exercise->addOption(QStringLiteral("-"));
        exercise->addOption(QStringLiteral("Good"));
        exercise->currentAssessment = QStringLiteral("Good");
        assessment.exercises.push_back(std::move(exercise));
    }
    // A line break becomes <br>, a hyphen is wrapped in <nobr> and a tab becomes five &nbsp;, as
    // the checks below expect.
    assessment.goals = QStringLiteral("Ride\nfar");
    assessment.injuries = QStringLiteral("knee-pain");
    assessment.notesMain = QStringLiteral("a\tb");
    reporter_assessment writer(records(), &assessment, noTemplate);

    for (int i = 0; i < 5; ++i) {
        // Code 80000 + i returns exactly the i-th exercise's own HTML, with its name as a level-3
        // heading.
        const QString block = writer.textOfParam(80000 + i);
        EXPECT_EQ(block, assessment.exercises[static_cast<std::size_t>(i)]->toHtml());
        EXPECT_TRUE(block.contains(QStringLiteral("<h3>Exercise %1</h3>").arg(i))) << block.toStdString();
    }
    // One past the last exercise, 80005, opens an HTML comment, so the rest of the template falls
    // inside it.
    EXPECT_EQ(writer.textOfParam(80005), QStringLiteral("<!--"));
    EXPECT_EQ(writer.textOfParam(121), QStringLiteral("Ride<br>far"));
    EXPECT_EQ(writer.textOfParam(122), QStringLiteral("knee<nobr>-</nobr>pain"));
    EXPECT_EQ(writer.textOfParam(125), QStringLiteral("a&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;b"));
}

// The kro writer answers its own codes, such as 73000 for the title, and hands other codes on, so
// client, frame and site texts still arrive.
TEST_F(PageWritersTest, KroPageAsksItsRecordForEveryCode) {
    ActivityKroData kro(&frame);
    kro.title = QStringLiteral("Before");
    reporter_kro writer(records(), &kro, noTemplate);
    EXPECT_EQ(writer.textOfParam(73000), QStringLiteral("Before"));
    EXPECT_EQ(writer.textOfParam(100), QStringLiteral("Ann"));
    EXPECT_EQ(writer.textOfParam(70020), QStringLiteral("Alpha, Road"));
    EXPECT_EQ(writer.textOfParam(400), QStringLiteral("Studio"));
}

// Every text the fitter typed reaches the page as text: escaped, while the notes
// that the records already turn into HTML (line breaks as <br>) are left alone.
TEST_F(PageWritersTest, TypedMarkupNeverBecomesMarkup) {
    // typeEverywhere puts the same markup text in each typed field of the fixture's records;
    // shownMarkup is how it must come back.
    typeEverywhere(test::typedMarkup);
    // The trailing newline turns into "<br>" while the text before it is escaped, so the expected
    // notes are the escaped text followed by real markup.
    session.postSessionNotes = test::typedMarkup + QStringLiteral("\n");
    const QString notesHtml = test::shownMarkup + QStringLiteral("<br>");

    reporter_cover cover(records(), noTemplate);
    // startsWith is used because some codes join more than one field, as 70020 joins two with a
    // comma.
    for (int code : {100, 309, 400, 70020}) {
        EXPECT_TRUE(cover.textOfParam(code).startsWith(test::shownMarkup)) << code;
    }
    EXPECT_EQ(cover.textOfParam(310), notesHtml);

    ActivityKroData kro(&frame);
    kro.title = test::typedMarkup;
    kro.notes = test::typedMarkup + QStringLiteral("\n");
    reporter_kro kroWriter(records(), &kro, noTemplate);
    EXPECT_EQ(kroWriter.textOfParam(73000), test::shownMarkup);
    EXPECT_EQ(kroWriter.textOfParam(73001), notesHtml);
    EXPECT_EQ(kroWriter.textOfParam(310), notesHtml);
    EXPECT_EQ(kroWriter.textOfParam(100), test::shownMarkup);

    AssessmentActivityData assessment;
    assessment.goals = test::typedMarkup + QStringLiteral("\n");
    reporter_assessment legacy(records(), &assessment, noTemplate);
    EXPECT_EQ(legacy.textOfParam(100), test::shownMarkup);
    EXPECT_EQ(legacy.textOfParam(121), notesHtml);
}

TEST_F(PageWritersTest, AFilledCoverShowsTypedMarkupAsText) {
    typeEverywhere(test::typedMarkup);
    // A template with two markers, filled from the client code 100 and the notes code 310.
    store(path("cover.html"), "<p>~100;</p><p>~310;</p>\n");
    reporter_cover cover(records(), KZ::path_parts(KZ::string8(path("cover.html"))));
    ASSERT_TRUE(cover.createReport(KZ::path_parts(KZ::string8(path("report_0.html")))).ok());
    const std::string shown = test::shownMarkup.toStdString();
    // The written report starts with the UTF-8 byte order mark and ends its line with CR LF where
    // the template had LF.
    EXPECT_EQ(stored(path("report_0.html")), "\xEF\xBB\xBF<p>" + shown + "</p><p>" + shown + "</p>\r\n");
}

}  // namespace
}  // namespace quarn
