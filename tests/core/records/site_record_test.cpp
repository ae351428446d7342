/*
 * Tests the site record: where its file lives and how load finds it, the exact bytes it writes,
 * how it reads older element names and bad values, how webcam resolution text splits into width
 * and height, and the texts for its report codes. Its file name comes from the record context's
 * application data folder, which the fixture points at the scratch folder, so a new site already
 * names a file there.
 */
#include "core/records/site.h"
#include "tests/core/records/record_test_support.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using test::CodeText;
using test::crlfLines;
using test::expectCodeTexts;

class SiteRecordTest : public test::RecordTest {};

// A new site names Site2014.XML in the data folder before anything is loaded, and a failed load
// leaves its defaults in place.
TEST_F(SiteRecordTest, LivesInTheApplicationDataFolder) {
    site s;
    EXPECT_EQ(s.file_name(), path("Site2014.XML"));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(s.load().is_okay());  // no file yet
    // The first start has no site file: that is no error to print.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(s.C920Resolution, "640x480");
}

// The only file present is spelled in lower case, so load must find it by a case-blind match while
// file_name keeps the canonical spelling.
TEST_F(SiteRecordTest, LoadsACopyWhoseNameDiffersInCase) {
    putFile("site2014.xml", crlfLines({"<site>", "\t<name>Copied</name>", "</site>"}));
    site s;
    ASSERT_TRUE(s.load().is_okay());
    EXPECT_EQ(s.name, "Copied");
    EXPECT_EQ(s.file_name(), path("Site2014.XML"));  // written back under the exact name
}

// Every field is written in a fixed order, empty ones included, with the ampersand escaped;
// shopLogoPath is left out while it is empty.
TEST_F(SiteRecordTest, WritesExactBytesWithTheLogoOnlyWhenSet) {
    site s;
    s.name = "Bikes & Co";
    s.city = "Lyon";
    s.is_wireless_harness = true;
    s.otherWebcamResolution = "1280x720";
    const std::string head = crlfLines({
        "<site>",
        "\t<name>Bikes &amp; Co</name>",
        "\t<phone></phone>",
        "\t<web></web>",
        "\t<address></address>",
        "\t<address2></address2>",
        "\t<city>Lyon</city>",
        "\t<province></province>",
        "\t<postalcode></postalcode>",
        "\t<country></country>",
        "\t<hours></hours>",
        "\t<is_wireless_harness>true</is_wireless_harness>",
        "\t<C920Resolution>640x480</C920Resolution>",
        "\t<otherWebcamResolution>1280x720</otherWebcamResolution>",
    });
    EXPECT_EQ(written(s, "Site2014.XML"), head + "</site>\r\n");

    s.shopLogoPath = "/logo.png";
    // Once set, the logo element is written last, after the resolutions.
    EXPECT_EQ(written(s, "Site2014.XML"), head + "\t<shopLogoPath>/logo.png</shopLogoPath>\r\n</site>\r\n");

    // back finds the file from the second write through load alone, with no file name given.
    site back;
    ASSERT_TRUE(back.load().is_okay());
    EXPECT_EQ(back.name, "Bikes & Co");
    EXPECT_EQ(back.city, "Lyon");
    EXPECT_TRUE(back.is_wireless_harness);
    EXPECT_EQ(back.otherWebcamResolution, "1280x720");
    EXPECT_EQ(back.shopLogoPath, "/logo.png");
}

// The site starts with a logo and a wireless harness set, and reading must reset both: the file
// has no logo element, and "True" is not "true". The inner site and address1 elements are older
// names for name and address, the unknown element is skipped, and the empty C920 resolution falls
// back to 640x480.
TEST_F(SiteRecordTest, ReadsOlderNamesAndDefaultsEmptyResolutions) {
    site s;
    s.shopLogoPath = "stale";
    s.is_wireless_harness = true;
    const std::string file = crlfLines({
        "<site>",
        "\t<site>Old Shop</site>",
        "\t<address1>1 Main St</address1>",
        "\t<unknown>skipped</unknown>",
        "\t<C920Resolution></C920Resolution>",
        "\t<otherWebcamResolution>1920x1080</otherWebcamResolution>",
        "\t<is_wireless_harness>True</is_wireless_harness>",
        "\t<hours>9-5</hours>",
        "</site>",
    });
    ASSERT_TRUE(readFrom(s, file).is_okay());
    EXPECT_EQ(s.name, "Old Shop");
    EXPECT_EQ(s.address, "1 Main St");
    EXPECT_EQ(s.C920Resolution, "640x480");
    EXPECT_EQ(s.otherWebcamResolution, "1920x1080");
    EXPECT_FALSE(s.is_wireless_harness);  // only "true" is true
    EXPECT_EQ(s.shopLogoPath, "");
    EXPECT_EQ(s.hours, "9-5");
}

// Width is the number before the first lower-case x and height the number after it; with no x both
// take the whole number, and an empty or unreadable side gives 0. "1920X1080" has no lower-case x,
// so the whole text is read as one number, fails, and gives 0 for both.
TEST(SiteResolution, SplitsAtTheFirstLowerCaseX) {
    const struct {
        const char* text;
        int width;
        int height;
    } cases[] = {
        {"1280x720", 1280, 720}, {"1280", 1280, 1280}, {"640x", 640, 0}, {"1920X1080", 0, 0}, {"axb", 0, 0},
    };
    for (const auto& c : cases) {
        site s;
        s.C920Resolution = c.text;
        s.otherWebcamResolution = c.text;
        EXPECT_EQ(s.c920Width(), c.width) << c.text;
        EXPECT_EQ(s.c920Height(), c.height) << c.text;
        EXPECT_EQ(s.otherWebcamWidth(), c.width) << c.text;
        EXPECT_EQ(s.otherWebcamHeight(), c.height) << c.text;
    }
}

// Each text field has its own code from 400 to 415; a code with no field, such as 407, and the top
// of the site range give the unknown text.
TEST(SiteReportCodes, AnswerEachField) {
    site s;
    s.name = "n";
    s.address = "a";
    s.address2 = "a2";
    s.city = "c";
    s.province = "p";
    s.postalcode = "pc";
    s.country = "co";
    s.phone = "ph";
    s.web = "w";
    s.hours = "h";
    s.shopLogoPath = "l";
    const CodeText cases[] = {
        {400, "n"},
        {401, "a"},
        {402, "a2"},
        {403, "c"},
        {404, "p"},
        {405, "pc"},
        {406, "co"},
        {408, "ph"},
        {409, "w"},
        {411, "h"},
        {415, "l"},
        {407, "site::textOfParam Unknown Parameter code: 407"},
        {69999, "site::textOfParam Unknown Parameter code: 69999"},
    };
    expectCodeTexts(cases, [&](int code) { return s.textOfParam(code); });
}

}  // namespace
}  // namespace quarn
