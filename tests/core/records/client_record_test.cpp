/*
 * Checks how a UserClient record is written to its cyclist file and read back, and how its lookups
 * work on the fields it holds. The shared RecordTest fixture supplies written(), which saves a
 * record under a file name and returns the exact bytes. It also supplies readFrom() to parse given
 * text, path() for file locations, and a settable clock `now` that age() reads. Choice fields are
 * held as small indexes but written as names, so several tests fix the index-to-name tables and
 * what unknown names become. Age comes from a valid birthday, and from storedAge when there is
 * none.
 */
#include "core/records/user_client.h"
#include "tests/core/records/record_test_support.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using test::CodeText;
using test::crlfLines;
using test::expectCodeTexts;

class ClientRecordTest : public test::RecordTest {
protected:
    // Fills every field the tests compare, using goals text that needs XML escaping and a first
    // name given as UTF-8 bytes. Suffix and injuries stay empty, so their elements are written
    // empty.
    UserClient sampleClient() const {
        UserClient c;
        c.lastName = "Doe";
        c.firstName = QString::fromUtf8("Jan\xC3\xA9");
        c.phone = "555";
        c.email = "jane@example.com";
        c.gender = 1;
        c.birthday = QDate(1980, 6, 15);
        c.ridingStyle = 2;
        c.goals = "Go <fast> & far";
        c.training = "3h";
        c.flexibility = 1;
        return c;
    }
};

TEST_F(ClientRecordTest, WritesExactBytesAndReadsThemBack) {
    UserClient client = sampleClient();
    // Every element is on its own CRLF-terminated line with a one-tab indent. Indexes come out as
    // names: gender 1 as Female, ridingStyle 2 as Serious Recreational and flexibility 1 as
    // Medium. The <, > and & in goals are escaped.
    const std::string expected = crlfLines({
        "<cyclist>",
        "\t<lastname>Doe</lastname>",
        "\t<firstname>Jan\xC3\xA9</firstname>",
        "\t<suffix></suffix>",
        "\t<phone>555</phone>",
        "\t<e-mail>jane@example.com</e-mail>",
        "\t<gender>Female</gender>",
        "\t<birthday>1980-06-15</birthday>",
        "\t<ridingstyle>Serious Recreational</ridingstyle>",
        "\t<goals>Go &lt;fast&gt; &amp; far</goals>",
        "\t<injuries></injuries>",
        "\t<training>3h</training>",
        "\t<flexibility>Medium</flexibility>",
        "</cyclist>",
    });
    EXPECT_EQ(written(client, "info.client"), expected);

    UserClient back;
    back.storedAge = 77;  // reading clears what was there
    back.set_file_name(path("info.client"));
    ASSERT_TRUE(back.read_file().is_okay());
    EXPECT_EQ(back.lastName, client.lastName);
    EXPECT_EQ(back.firstName, client.firstName);
    EXPECT_EQ(back.email, client.email);
    EXPECT_EQ(back.gender, 1);
    EXPECT_EQ(back.birthday, client.birthday);
    EXPECT_EQ(back.ridingStyle, 2);
    EXPECT_EQ(back.goals, client.goals);
    EXPECT_EQ(back.training, "3h");
    EXPECT_EQ(back.flexibility, 1);
    // The written file holds a birthday and no age element, so storedAge ends at -1 and not at the
    // 77 set before reading.
    EXPECT_EQ(back.storedAge, -1);
}

// A default client has no valid birthday, so the writer emits an age element holding storedAge,
// which is -1 by default. It leaves the birthday element out entirely.
TEST_F(ClientRecordTest, WithoutBirthdayWritesTheStoredAgeInstead) {
    UserClient client;
    const std::string bytes = written(client);
    EXPECT_NE(bytes.find("\t<age>-1</age>\r\n"), std::string::npos);
    EXPECT_EQ(bytes.find("birthday"), std::string::npos);
}

// Lowercase male is not a known gender name, since matching is case-sensitive, so gender falls
// back to 2. Very High likewise falls back to flexibility 3, while Racing is a known style at
// index 1. The older milesperweek element fills training. An unparseable birthday leaves the date
// invalid, so the age element sets storedAge. The unknown favourite element is skipped and the
// elements after it are still read.
TEST_F(ClientRecordTest, ReadsOlderNamesAndUnknownChoicesAndSkipsUnknownElements) {
    UserClient client;
    const std::string file = crlfLines({
        "<cyclist>",
        "\t<gender>male</gender>",
        "\t<favourite>unknown element</favourite>",
        "\t<ridingstyle>Racing</ridingstyle>",
        "\t<flexibility>Very High</flexibility>",
        "\t<milesperweek>120</milesperweek>",
        "\t<birthday>not a date</birthday>",
        "\t<age>42</age>",
        "\t<lastname>Kept</lastname>",
        "</cyclist>",
    });
    ASSERT_TRUE(readFrom(client, file).is_okay());
    EXPECT_EQ(client.gender, 2);
    EXPECT_EQ(client.ridingStyle, 1);
    EXPECT_EQ(client.flexibility, 3);
    EXPECT_EQ(client.training, "120");
    EXPECT_FALSE(client.birthday.isValid());
    EXPECT_EQ(client.storedAge, 42);
    EXPECT_EQ(client.lastName, "Kept");
}

// Only calendar-valid dates become birthdays. 2000 is a leap year, so 29 February is accepted.
// 1999-02-29, month 13, month 00, year 0000 and a non-digit day all leave the default invalid
// QDate.
TEST_F(ClientRecordTest, ReadsOnlyRealDatesAsBirthdays) {
    const struct {
        const char* text;
        QDate birthday;
    } cases[] = {
        {"2000-02-29", QDate(2000, 2, 29)},
        {"1980-12-31", QDate(1980, 12, 31)},
        {"1999-02-29", QDate()},
        {"1980-13-01", QDate()},
        {"1980-00-10", QDate()},
        {"0000-01-01", QDate()},
        {"1980-06-1x", QDate()},
    };
    for (const auto& c : cases) {
        UserClient client;
        const std::string line = std::string("\t<birthday>") + c.text + "</birthday>";
        ASSERT_TRUE(readFrom(client, crlfLines({"<cyclist>", line.c_str(), "</cyclist>"})).is_okay());
        EXPECT_EQ(client.birthday, c.birthday) << c.text;
    }
}

// Names and indexes map both ways. An index past the list, such as gender 9, gives "-". A name
// that is not listed, including one in a different case or empty text, gives the fallback index:
// gender 2, riding style 4, flexibility 3.
TEST(ClientChoiceLists, LookUpNamesAndIndexes) {
    EXPECT_EQ(UserClient::genderName(0), "Male");
    EXPECT_EQ(UserClient::genderName(2), "-");
    EXPECT_EQ(UserClient::genderName(9), "-");
    EXPECT_EQ(UserClient::genderIndex("Female"), 1);
    EXPECT_EQ(UserClient::genderIndex("female"), 2);
    EXPECT_EQ(UserClient::ridingStyleName(3), "Recreational");
    EXPECT_EQ(UserClient::ridingStyleIndex("Serious Recreational"), 2);
    EXPECT_EQ(UserClient::ridingStyleIndex(""), 4);
    EXPECT_EQ(UserClient::flexibilityName(2), "Low");
    EXPECT_EQ(UserClient::flexibilityIndex("Medium"), 1);
    EXPECT_EQ(UserClient::flexibilityIndex("-"), 3);
}

// Age counts whole years passed. Someone born on 29 February 2000 is 15 on 2016-02-28 and 16 on
// 2016-02-29. In 2015, which has no 29 February, they are already 15 on 1 March. A 31 December
// 1980 birthday gives 36 on 2017-01-01.
TEST_F(ClientRecordTest, AgeCountsWholeYearsAcrossLeapDays) {
    struct Case {
        QDate birthday;
        QDate today;
        int age;
    };
    const Case cases[] = {
        {QDate(2000, 2, 29), QDate(2016, 2, 28), 15}, {QDate(2000, 2, 29), QDate(2016, 2, 29), 16},
        {QDate(2000, 2, 29), QDate(2015, 3, 1), 15},  {QDate(1980, 6, 15), QDate(2016, 6, 14), 35},
        {QDate(1980, 6, 15), QDate(2016, 6, 15), 36}, {QDate(1980, 12, 31), QDate(2017, 1, 1), 36},
    };
    for (const Case& c : cases) {
        UserClient client;
        client.birthday = c.birthday;
        client.storedAge = 99;  // a birthday wins over the stored age
        // age() reads the fixture clock, so each case moves the clock to noon on its day.
        now = QDateTime(c.today, QTime(12, 0));
        EXPECT_EQ(client.age(), c.age) << c.birthday.toString().toStdString() << " on "
                                       << c.today.toString().toStdString();
    }
    // Without a valid birthday, age() returns storedAge unchanged, which is -1 when it was never
    // set.
    UserClient noBirthday;
    EXPECT_EQ(noBirthday.age(), -1);
    noBirthday.storedAge = 42;
    EXPECT_EQ(noBirthday.age(), 42);
}

// Codes 100 and 70030 both answer the first name, and 101 and 70040 the last name. Code 104 gives
// the age: 36 for a 1980-06-15 birthday means the clock is between 2016-06-15 and 2017-06-14. Code
// 106 joins the gender name and the age with a space. A code without a case gives a message naming
// the method and the code.
TEST_F(ClientRecordTest, AnswersItsReportCodes) {
    UserClient client = sampleClient();
    client.suffix = "Jr.";
    client.injuries = "knee";
    const CodeText cases[] = {
        {100, QString::fromUtf8("Jan\xC3\xA9")},
        {70030, QString::fromUtf8("Jan\xC3\xA9")},
        {101, "Doe"},
        {70040, "Doe"},
        {102, "Jr."},
        {103, "Female"},
        {104, "36"},
        {105, "Serious Recreational"},
        {106, "Female 36"},
        {107, "1980-06-15"},
        {108, "jane@example.com"},
        {109, "555"},
        {121, "Go <fast> & far"},
        {122, "knee"},
        {123, "Medium"},
        {124, "3h"},
        {115, "UserClient::textOfParam Unknown Parameter code: 115"},
        {299, "UserClient::textOfParam Unknown Parameter code: 299"},
    };
    expectCodeTexts(cases, [&](int code) { return client.textOfParam(code); });
}

// Without a birthday the age codes fall back to storedAge, and code 107, the birthday text,
// becomes Not Available.
TEST_F(ClientRecordTest, AgeCodesUseTheStoredAgeWithoutBirthday) {
    UserClient client;
    client.gender = 1;
    client.storedAge = 42;
    EXPECT_EQ(client.textOfParam(104), "42");
    EXPECT_EQ(client.textOfParam(106), "Female 42");
    EXPECT_EQ(client.textOfParam(107), "Not Available");
}

}  // namespace
}  // namespace quarn
