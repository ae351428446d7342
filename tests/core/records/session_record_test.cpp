/*
 * Tests Session as a file record and as a report source: the exact bytes it writes, reading them
 * back, how it copes with unknown or unreadable elements, and the texts it gives for its report
 * codes. The fixture's context clock fixes a new session's start time, and reads and writes go
 * through real files in the scratch folder.
 */
#include "core/records/session.h"
#include "tests/core/records/record_test_support.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using test::CodeText;
using test::crlfLines;
using test::expectCodeTexts;

class SessionRecordTest : public test::RecordTest {};

TEST_F(SessionRecordTest, WritesExactBytesAndReadsThemBack) {
    Session session(nullptr, nullptr);
    // A new session takes its start time from the context clock, which the fixture pins.
    EXPECT_EQ(session.startTime, now);
    session.title = "First fit";
    session.operatorFirstName = "Ann";
    session.operatorLastName = "Smith";
    session.operatorEmail = "ann@example.com";
    // The notes start with a newline and hold a tab, an empty line and angle brackets, so they
    // exercise every case of the segment split and escaping.
    session.postSessionNotes = "\n\tSaddle up 5 mm\n\n<done>";

    // Each notes line becomes one segment element: the leading newline gives an empty first
    // segment, the tab stays inside its segment, and the brackets are written as entities; every
    // line ends in CR LF and nesting is by tabs.
    const std::string expected = crlfLines({
        "<session>",
        "\t<title>First fit</title>",
        "\t<startTime>2016-06-15T09:30:00</startTime>",
        "\t<operatorfirstname>Ann</operatorfirstname>",
        "\t<operatorlastname>Smith</operatorlastname>",
        "\t<operatoremail>ann@example.com</operatoremail>",
        "\t<postSessionNotes>",
        "\t\t<segment></segment>",
        "\t\t<segment>\tSaddle up 5 mm</segment>",
        "\t\t<segment></segment>",
        "\t\t<segment>&lt;done&gt;</segment>",
        "\t</postSessionNotes>",
        "</session>",
    });
    EXPECT_EQ(written(session, "info.session"), expected);

    // Moving the clock shows that the start time read back comes from the file, not from the new
    // session's default.
    now = QDateTime(QDate(2020, 1, 1), QTime(0, 0));
    Session back(nullptr, nullptr);
    back.set_file_name(path("info.session"));
    ASSERT_TRUE(back.read_file().is_okay());
    ASSERT_TRUE(back.read_file().is_okay());  // a second read does not double the notes
    EXPECT_EQ(back.title, "First fit");
    EXPECT_EQ(back.startTime, QDateTime(QDate(2016, 6, 15), QTime(9, 30)));
    EXPECT_EQ(back.operatorFirstName, "Ann");
    EXPECT_EQ(back.operatorLastName, "Smith");
    EXPECT_EQ(back.operatorEmail, "ann@example.com");
    // Joining the four segments with newlines rebuilds the original text, leading newline
    // included.
    EXPECT_EQ(back.postSessionNotes, session.postSessionNotes);
}

// An unknown element is reported and skipped while the elements after it still load; a
// duringSessionNotes element fills duringSessionNotes, and a start time that is not a date leaves
// startTime invalid.
TEST_F(SessionRecordTest, UnknownElementIsReportedAndReadingGoesOn) {
    Session session(nullptr, nullptr);
    const std::string file = crlfLines({
        "<session>",
        "\t<mood>good</mood>",
        "\t<title>After unknown</title>",
        "\t<duringSessionNotes>old notes</duringSessionNotes>",
        "\t<startTime>yesterday</startTime>",
        "\t<postSessionNotes>",
        "\t\t<segment>kept</segment>",
        "\t</postSessionNotes>",
        "</session>",
    });
    // The unknown-tag message is looked for on stdout, which gtest captures here.
    testing::internal::CaptureStdout();
    const KZ::status status = readFrom(session, file);
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(status.is_okay());
    EXPECT_NE(printed.find("Error unknown tag: mood"), std::string::npos);
    EXPECT_EQ(session.title, "After unknown");
    EXPECT_EQ(session.duringSessionNotes, "old notes");
    EXPECT_FALSE(session.startTime.isValid());
    EXPECT_EQ(session.postSessionNotes, "kept");
}

// 300 and 301 give the start date and the time without seconds, 307 the full ISO text, 309 first
// and last name joined by a space, and 310 the notes with hyphens wrapped in nobr, newlines as br
// and brackets escaped; 302 has no text.
TEST_F(SessionRecordTest, AnswersItsReportCodes) {
    Session session(nullptr, nullptr);
    session.startTime = QDateTime(QDate(2016, 3, 4), QTime(14, 5, 6));
    session.operatorFirstName = "Ann";
    session.operatorLastName = "Smith";
    session.operatorEmail = "ann@example.com";
    session.postSessionNotes = "a-b\n<c>";
    const CodeText cases[] = {
        {300, "2016-03-04"},
        {301, "14:05"},
        {307, "2016-03-04T14:05:06"},
        {309, "Ann Smith"},
        {310, "a<nobr>-</nobr>b<br>&lt;c&gt;"},
        {312, "ann@example.com"},
        {302, "Session::textOfParam Unknown Parameter code: 302"},
    };
    expectCodeTexts(cases, [&](int code) { return session.textOfParam(code); });
}

}  // namespace
}  // namespace quarn
