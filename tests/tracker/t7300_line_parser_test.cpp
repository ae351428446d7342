// What each kind of 7300 line becomes: marker, tool and frame-end lines with
// their exact values and statuses, and the lines that are malformed or unknown.

#include "tracker/t7300_line_parser.h"

#include "tests/foundation/geometry_expectations.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

namespace {

using KZ::tracker3d_datum;
using KZ::t7300::parse_line;
using quarn::test::allNan;
using quarn::test::expectNear;

// Millimetres on the line become metres in the datum, so expected and parsed positions differ only
// by rounding, far below this bound.
constexpr double tolerance = 1e-12;
// Passed to every parse_line call as the current frame; marker and failure datums carry it in
// frame, while frame-end lines replace it with the number on the line.
constexpr int frameValue = 7;

// One marker line and what the parser must make of it: the slot after the star, three millimetre
// coordinates scaled to metres, the status field reduced to one status value, and the time as
// written.
struct MarkerCase {
    const char* line;
    int slot;
    XYZ::vector3 position;  // m
    std::uint16_t status;
    double time;
};

// The status field is read as hexadecimal and reduced to one status: 1000 gives 0x1000, 800 gives
// 0x4000, and 8013, which has neither the 0x1000 nor the 0x0800 bit, gives 0x8000. 1800 has both
// bits and gives 0x1000. Plus signs, exponents, a fraction with a leading dot and a 0x prefix are
// all accepted.
TEST(T7300LineParser, MarkerLinesGiveTheirSlotPositionInMetresStatusAndTime) {
    const MarkerCase cases[] = {
        {"*3 120.5 -40.0 1502.3 1000 0.512", 3, {0.1205, -0.0400, 1.5023}, 0x1000, 0.512},
        // The device pads the status to four places.
        {"*0 1.0 2.0 3.0  800 0.000", 0, {0.001, 0.002, 0.003}, 0x4000, 0.0},
        {"*12 -5 0 7 8013 1.5", 12, {-0.005, 0.0, 0.007}, 0x8000, 1.5},
        // Okay wins over warning when both bits are set.
        {"*1 0 0 0 1800 2", 1, {0.0, 0.0, 0.0}, 0x1000, 2.0},
        {"*2 0 0 0 0x1000 2", 2, {0.0, 0.0, 0.0}, 0x1000, 2.0},
        {"*+4 +1.5 -2 3e2 1000 +.5", 4, {0.0015, -0.002, 0.3}, 0x1000, 0.5},
    };
    for (const MarkerCase& c : cases) {
        const auto parsed = parse_line(c.line, frameValue);
        ASSERT_TRUE(parsed.has_datum) << c.line;
        const tracker3d_datum& d = parsed.datum;
        // The result is the outcome of the parse, okay for each of these lines; how good the
        // reading was shows only in the datum status.
        EXPECT_EQ(parsed.result.value(), KZ::status_okay) << c.line;
        EXPECT_EQ(d.kind, KZ::datum_marker) << c.line;
        EXPECT_EQ(d.index, c.slot) << c.line;
        EXPECT_EQ(d.status.value(), c.status) << c.line;
        EXPECT_EQ(d.frame, frameValue) << c.line;
        EXPECT_DOUBLE_EQ(d.time, c.time) << c.line;
        // Each marker datum here gets the same fixed error, whatever its status.
        EXPECT_DOUBLE_EQ(d.error, 0.0005) << c.line;
        expectNear(d.position, c.position, tolerance, c.line);
    }
}

TEST(T7300LineParser, ToolLinesGiveKindByTheAxesTheyCarry) {
    // Letter B is tool index 1, the letter minus 'A'. Six axis components give a full pose whose
    // normal here is (0,0,1), the cross product of u = (1,0,0) and v = (0,1,0).
    const auto full = parse_line("B 10 20 30 1000 1 0 0 0 1 0", frameValue);
    ASSERT_TRUE(full.has_datum);
    EXPECT_EQ(full.result.value(), KZ::status_okay);
    EXPECT_EQ(full.datum.kind, KZ::datum_tool_pose);
    EXPECT_EQ(full.datum.index, 1);
    EXPECT_EQ(full.datum.status.value(), KZ::status_okay);
    // Tool datums get this error instead of the markers' 0.0005.
    EXPECT_DOUBLE_EQ(full.datum.error, 1e15);
    expectNear(full.datum.position, {0.010, 0.020, 0.030}, tolerance, "position");
    expectNear(full.datum.u, {1, 0, 0}, tolerance, "u");
    expectNear(full.datum.v, {0, 1, 0}, tolerance, "v");
    expectNear(full.datum.normal, {0, 0, 1}, tolerance, "normal");

    // Axes come normalised; without a second axis the tool has one axis only.
    const auto oneAxis = parse_line("A 0 0 -12.5  800 0 3 4", frameValue);
    ASSERT_TRUE(oneAxis.has_datum);
    EXPECT_EQ(oneAxis.datum.kind, KZ::datum_tool_axis);
    EXPECT_EQ(oneAxis.datum.index, 0);
    EXPECT_EQ(oneAxis.datum.status.value(), KZ::status_warning);
    expectNear(oneAxis.datum.position, {0, 0, -0.0125}, tolerance, "position");
    // (0,3,4) has length 5, so the unit axis is (0, 0.6, 0.8); the status field 800 gives a
    // warning, as it does on marker lines.
    expectNear(oneAxis.datum.u, {0, 0.6, 0.8}, tolerance, "u");
    EXPECT_TRUE(allNan(oneAxis.datum.v)) << "v";
    EXPECT_TRUE(allNan(oneAxis.datum.normal)) << "normal";

    // A zero second axis cannot be normalised, so it does not make a full pose.
    const auto zeroV = parse_line("C 1 2 3 1000 1 0 0 0 0 0", frameValue);
    // The kind falls back to the one-axis tool even though six components were given.
    EXPECT_EQ(zeroV.datum.kind, KZ::datum_tool_axis);
    EXPECT_TRUE(allNan(zeroV.datum.normal)) << "normal of a zero axis";
}

TEST(T7300LineParser, FrameEndLinesCarryTheirHexadecimalNumber) {
    struct Case {
        const char* line;
        int frame;
    };
    // Frame numbers are hexadecimal, so 1A is 26. A missing or unreadable number, and a line with
    // a single underscore, still end the frame, with frame 0.
    const Case cases[] = {{"__ 1A", 26}, {"__ 0", 0}, {"__ FFFF", 0xFFFF}, {"__", 0}, {"_ 12", 0}, {"__ zz", 0}};
    for (const Case& c : cases) {
        const auto parsed = parse_line(c.line, frameValue);
        ASSERT_TRUE(parsed.has_datum) << c.line;
        EXPECT_EQ(parsed.result.value(), KZ::status_ended) << c.line;
        // A frame end is neither marker nor tool: kind 0 and index 0xFFFF, with status_ended both
        // as the result and in the datum.
        EXPECT_EQ(parsed.datum.kind, 0) << c.line;
        EXPECT_EQ(parsed.datum.index, 0xFFFF) << c.line;
        EXPECT_EQ(parsed.datum.status.value(), KZ::status_ended) << c.line;
        EXPECT_EQ(parsed.datum.frame, c.frame) << c.line;
    }
}

// A line that starts like a marker or tool but fails to parse still yields a datum: result okay,
// datum status failure, kind 0, the caller's frame and a NaN position.
TEST(T7300LineParser, MalformedMarkerAndToolLinesGiveFailureDatumsThatAreNotFrameEnds) {
    struct Case {
        const char* line;
        int index;
    };
    // Failed marker lines all get index 1000 rather than their slot; failed tool lines keep the
    // letter's index, so "Okay:" lands on 14.
    const Case cases[] = {
        {"*3 120.5 -40.0 1502.3 1000", 1000},      // the time is missing
        {"*3 120,5 -40,0 1502,3 1000 0,5", 1000},  // decimal commas are not the device's
        {"* 1 2 3 1000 0", 1000},
        {"*4 +-1 2 3 1000 0", 1000},
        {"*", 1000},
        {"C 1 2 3 1000", 2},   // a tool needs at least one axis component
        {"Okay:", 'O' - 'A'},  // a command reply inside the stream
    };
    for (const Case& c : cases) {
        const auto parsed = parse_line(c.line, frameValue);
        ASSERT_TRUE(parsed.has_datum) << c.line;
        EXPECT_EQ(parsed.result.value(), KZ::status_okay) << c.line;
        const tracker3d_datum& d = parsed.datum;
        EXPECT_EQ(d.kind, 0) << c.line;
        EXPECT_EQ(d.index, c.index) << c.line;
        EXPECT_EQ(d.status.value(), KZ::status_failure) << c.line;
        EXPECT_EQ(d.frame, frameValue) << c.line;
        EXPECT_TRUE(allNan(d.position)) << c.line;
    }
}

TEST(T7300LineParser, UnknownLinesGiveNoDatumAndFailure) {
    // The unknown lines include a lower-case tool letter, lines starting with a digit or a space,
    // and bytes outside ASCII; none yields a datum, and each gives failure.
    for (const char* line : {"", "hello", "a 1 2 3 1000 1 0 0", "1 2 3", " *1 0 0 0 1000 0", "\x80\xff"}) {
        const auto parsed = parse_line(line, frameValue);
        EXPECT_FALSE(parsed.has_datum) << line;
        EXPECT_EQ(parsed.result.value(), KZ::status_failure) << line;
    }
}

TEST(T7300LineParser, NumbersDoNotDependOnTheProcessLocale) {
    // The text that setlocale returns may be overwritten by the next call, so it is copied into a
    // string before the locale changes.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // This locale uses a decimal comma, but the parse must still read the dots; the test is
    // skipped where the locale is not installed.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no de_DE locale";
    const auto parsed = parse_line("*3 120.5 -40.0 1502.3 1000 0.512", frameValue);
    // The locale is restored before any expectation runs, so a failure here cannot leave later
    // tests in the German locale.
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(parsed.datum.kind, KZ::datum_marker);
    expectNear(parsed.datum.position, {0.1205, -0.04, 1.5023}, tolerance, "position");
    EXPECT_DOUBLE_EQ(parsed.datum.time, 0.512);
}

}  // namespace
