/*
 * Tests BikeFrame's record. It writes make, model, year, size, class and the fit-bike flag as CRLF
 * XML, reads them back, maps class names to indexes and back, and answers report codes. A fresh
 * frame has the size "invalid" and class 4, the same index that names it does not know read as.
 */
#include "core/records/bike_frame.h"
#include "tests/core/records/record_test_support.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using test::CodeText;
using test::crlfLines;
using test::expectCodeTexts;

class BikeFrameRecordTest : public test::RecordTest {};

TEST_F(BikeFrameRecordTest, WritesExactBytesAndReadsThemBack) {
    BikeFrame frame(nullptr);
    EXPECT_EQ(frame.size(), "invalid");
    EXPECT_EQ(frame.frameClass(), 4);
    frame.setMake("Makerton");
    // The quotes must be escaped as &quot; in the file.
    frame.setModel("M5 \"Disc\"");
    frame.setYear(2015);
    frame.setSize("56");
    // Class 1 is written as Time Trial.
    frame.setFrameClass(1);
    frame.setFitBike(true);
    const std::string expected = crlfLines({
        "<bike>",
        "\t<make>Makerton</make>",
        "\t<model>M5 &quot;Disc&quot;</model>",
        "\t<year>2015</year>",
        "\t<size>56</size>",
        "\t<class>Time Trial</class>",
        "\t<isFitBike>true</isFitBike>",
        "</bike>",
    });
    EXPECT_EQ(written(frame, "info.bike"), expected);

    BikeFrame back(nullptr);
    back.set_file_name(path("info.bike"));
    ASSERT_TRUE(back.read_file().is_okay());
    EXPECT_EQ(back.make(), "Makerton");
    EXPECT_EQ(back.model(), "M5 \"Disc\"");
    EXPECT_EQ(back.year(), 2015);
    EXPECT_EQ(back.size(), "56");
    EXPECT_EQ(back.frameClass(), 1);
    EXPECT_TRUE(back.isFitBike());
}

TEST_F(BikeFrameRecordTest, UnknownClassNamesReadAsNotSet) {
    const struct {
        const char* name;
        int index;
    } cases[] = {{"Road", 0}, {"Mtn Bike", 2}, {"Triathlon", 3}, {"road", 4}, {"TimeTrial", 4}, {"-", 4}};
    for (const auto& c : cases) {
        BikeFrame frame(nullptr);
        const std::string file =
            crlfLines({"<bike>", (std::string("\t<class>") + c.name + "</class>").c_str(), "</bike>"});
        ASSERT_TRUE(readFrom(frame, file).is_okay());
        EXPECT_EQ(frame.frameClass(), c.index) << c.name;
        EXPECT_EQ(BikeFrame::classIndex(c.name), c.index) << c.name;
    }
    EXPECT_EQ(BikeFrame::className(3), "Triathlon");
    // -1 has no name and gives "-".
    EXPECT_EQ(BikeFrame::className(-1), "-");
}

TEST(BikeFrameReportCodes, AnswerEachField) {
    BikeFrame frame(nullptr);
    frame.setMake("Makerton");
    frame.setModel("M5");
    frame.setYear(2015);
    frame.setFrameClass(2);
    frame.setSize("");
    // 70020 joins make and model with a comma, and an empty size answers No Size.
    const CodeText cases[] = {
        {70020, "Makerton, M5"},
        {70050, "No Size"},
        {70060, "2015"},
        {70070, "Mtn Bike"},
        {70030, "BikeFrame::textOfParam Unknown Parameter code: 70030"},
    };
    expectCodeTexts(cases, [&](int code) { return frame.textOfParam(code); });
    frame.setSize("L");
    EXPECT_EQ(frame.textOfParam(70050), "L");
}

}  // namespace
}  // namespace quarn
