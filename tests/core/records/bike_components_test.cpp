/*
 * Tests how BikeComponents writes and reads its XML record and answers report codes. The
 * RecordTest helper written serialises a record to bytes and readFrom reads given bytes into one;
 * round trips reread record.xml through path. Lengths are written as tenths of a millimetre and
 * wheels, held in metres, as whole millimetres. NaN means not set, and such values are left out of
 * the file.
 */
#include "core/records/bike_components.h"
#include "tests/core/records/record_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quarn {
namespace {

using test::CodeText;
using test::crlfLines;
using test::expectCodeTexts;

class BikeComponentsTest : public test::RecordTest {};

TEST_F(BikeComponentsTest, NotSetValuesAreLeftOutAndReadBackAsNotSet) {
    BikeComponents c;
    c.stemHeight = 40;
    c.stemLength = 1e12;  // no integer form
    // stemHeight 40 is written as 400 tenths. The stemLength of 1e12 would be 1e13 tenths, so it
    // is left out like a NaN.
    const std::string expected = crlfLines({
        "<bikeComponents>",
        "\t<front_wheel>700</front_wheel>",
        "\t<rear_wheel>700</rear_wheel>",
        "\t<saddleMake></saddleMake>",
        "\t<saddleModel></saddleModel>",
        "\t<pedalMake></pedalMake>",
        "\t<pedalModel></pedalModel>",
        "\t<shoeMake></shoeMake>",
        "\t<shoeModel></shoeModel>",
        "\t<handlebarMake></handlebarMake>",
        "\t<handlebarModel></handlebarModel>",
        "\t<stem>",
        "\t\t<height>400</height>",
        "\t</stem>",
        "</bikeComponents>",
    });
    EXPECT_EQ(written(c), expected);

    BikeComponents back;
    back.set_file_name(path("record.xml"));
    ASSERT_TRUE(back.read_file().is_okay());
    EXPECT_DOUBLE_EQ(back.stemHeight, 40);
    // The omitted length reads back as NaN, not as 1e12.
    EXPECT_TRUE(std::isnan(back.stemLength));
    EXPECT_TRUE(std::isnan(back.crankLength));
    EXPECT_TRUE(std::isnan(back.armPadSpacerHeight));
    // 700 mm from the file becomes 0.7 m.
    EXPECT_DOUBLE_EQ(back.frontWheel, 0.7);
}

TEST_F(BikeComponentsTest, ReadsUnitsOlderNamesAndUnreadableNumbers) {
    BikeComponents c;
    // A value the file lacks is cleared by the read, so the stale make becomes empty.
    c.saddleMake = "stale";
    const std::string file = crlfLines({
        "<bikeComponents>",
        "\t<identity>ignored</identity>",
        "\t<front_wheel>622</front_wheel>",
        "\t<rear>650</rear>",
        "\t<crank_length>1725</crank_length>",
        "\t<armPadSpacerHeight>-2147483648</armPadSpacerHeight>",
        "\t<length>99</length>",
        "\t<stem>",
        "\t\t<height>abc</height>",
        "\t\t<length>110</length>",
        "\t\t<angle>-6</angle>",
        "\t</stem>",
        "</bikeComponents>",
    });
    // The file uses the older <rear> name, 1725 tenths for the crank, INT_MIN for a not-set value
    // and an unparsable stem height; identity and the top-level length are ignored.
    ASSERT_TRUE(readFrom(c, file).is_okay());
    EXPECT_EQ(c.saddleMake, "");
    // 622 mm becomes 0.622 m, and 1725 tenths becomes 172.5 mm.
    EXPECT_DOUBLE_EQ(c.frontWheel, 0.622);
    EXPECT_DOUBLE_EQ(c.rearWheel, 0.65);
    EXPECT_DOUBLE_EQ(c.crankLength, 172.5);
    EXPECT_TRUE(std::isnan(c.armPadSpacerHeight));
    EXPECT_TRUE(std::isnan(c.stemHeight));
    EXPECT_DOUBLE_EQ(c.stemLength, 110);  // "length" outside the stem is not the stem's
    EXPECT_DOUBLE_EQ(c.stemAngle, -6);

    // Rewriting uses the <rear_wheel> name and leaves the not-set spacer height out.
    const std::string again = written(c, "again.xml");
    EXPECT_NE(again.find("<front_wheel>622</front_wheel>"), std::string::npos);
    EXPECT_NE(again.find("<rear_wheel>650</rear_wheel>"), std::string::npos);
    EXPECT_EQ(again.find("armPadSpacerHeight"), std::string::npos);
}

TEST_F(BikeComponentsTest, RoundTripUnderADecimalCommaLocale) {
    // Under a comma locale the written numbers must still be plain integers that read back the
    // same.
    test::DecimalCommaLocale locale;
    ASSERT_TRUE(locale.available());
    BikeComponents c;
    c.crankLength = 172.5;
    c.armPadSpacerHeight = 12.3;
    c.frontWheel = 0.6226;  // rounded to the nearest millimetre
    const std::string bytes = written(c);
    EXPECT_NE(bytes.find("<crank_length>1725</crank_length>"), std::string::npos);
    EXPECT_NE(bytes.find("<armPadSpacerHeight>123</armPadSpacerHeight>"), std::string::npos);
    // 0.6226 m is 622.6 mm, which is written as 623.
    EXPECT_NE(bytes.find("<front_wheel>623</front_wheel>"), std::string::npos);

    BikeComponents back;
    back.set_file_name(path("record.xml"));
    ASSERT_TRUE(back.read_file().is_okay());
    EXPECT_DOUBLE_EQ(back.crankLength, 172.5);
    EXPECT_DOUBLE_EQ(back.armPadSpacerHeight, 12.3);
    EXPECT_DOUBLE_EQ(back.frontWheel, 0.623);
}

// Each code gives formatted text. 71004 is not among them and gives the error text.
TEST(BikeComponentsReportCodes, AnswerEachComponent) {
    BikeComponents c;
    c.stemLength = 100.4;
    c.stemAngle = -6.7;
    c.stemHeight = 40.25;
    c.crankLength = 172.5;
    c.armPadSpacerHeight = 15;
    c.pedalMake = "Pedal Maker";
    c.pedalModel = "P2";
    c.saddleMake = "Saddle Maker";
    c.saddleModel = "S3";
    c.handlebarMake = "Bar Maker";
    c.handlebarModel = "B4";
    c.shoeMake = "Shoe Maker";
    c.shoeModel = "W6";
    const CodeText cases[] = {
        {71000, "100 mm"},
        {71001, QString::fromUtf8("-7 \xC2\xB0")},
        {71002, "40.25 mm"},
        {71003, "172.5 mm"},
        {71005, "Pedal Maker P2"},
        {71006, "Saddle Maker S3"},
        {71007, "Bar Maker B4"},
        {71008, "1397 mm"},
        {71009, "Shoe Maker W6"},
        {71010, "15 mm"},
        {71004, "BikeComponents::textOfParam Unknown Parameter code: 71004"},
    };
    // 100.4 gives 100 mm and -6.7 gives -7 with a degree sign, while 40.25 and 172.5 keep their
    // decimals. Makes and models are joined with a space.
    expectCodeTexts(cases, [&](int code) { return c.textOfParam(code); });
    const BikeComponents empty;
    // Not-set values answer "-".
    EXPECT_EQ(empty.textOfParam(71000), "-");
    EXPECT_EQ(empty.textOfParam(71003), "-");
}

}  // namespace
}  // namespace quarn
