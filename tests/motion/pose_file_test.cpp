/*
 * Tests the pose file format at two levels: the five-item text of one marker sample, and whole
 * captures written and read back through the fixture's written, path and readFrom helpers. A
 * sample's position is kept in metres in memory and in millimetres in the text, so every
 * comparison allows for the rounding the text keeps. The round-trip checks also cover a
 * decimal-comma locale, markers without a place, a spindle offset that needs both numbers, files
 * from another writer, the viewed side, and how bad values are logged while only the last status
 * decides the read's result.
 */
#include "motion/pose_file.h"
#include "motion/motion.h"
#include "tests/core/records/record_test_support.h"
#include "tests/motion/motion_frames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace quarn::test {
namespace {

using PoseFileTest = RecordTest;

TEST(PoseMarkerText, HoldsStateTimeAndMillimetres) {
    struct Case {
        MarkerSample sample;
        const char* text;
    };
    const Case cases[] = {
        {{3, 's', 1.23456, {0.1, -0.2, 0.30025}}, "s 1.2346 100.000 -200.000 300.250"},
        {{3, 'w', 0.0, {0.0, 0.0, 0.0}}, "w 0.0000 0.000 0.000 0.000"},
        {{3, 's', 2.5, {0.1, KZ::unsetValue, 0.3}}, "f 2.5000  0 0 0"},
        {{3, 's', 2.5, {KZ::infinity, 0.0, 0.0}}, "f 2.5000  0 0 0"},
    };
    // Compares the whole line exactly, so a change in spacing or decimals fails here.
    for (const Case& c : cases) EXPECT_EQ(markerSampleText(c.sample), c.text);
}

// Positions are read in millimetres and stored in metres: 100 becomes 0.1, -200.5 becomes -0.2005,
// and +3e2 becomes 0.3, so a leading plus and an exponent are accepted.
TEST(PoseMarkerText, ParsesFiveItemsOrLeavesTheSampleAlone) {
    MarkerSample sample;
    ASSERT_TRUE(parseMarkerSample("w 1.5 100 -200.5 +3e2", sample).is_okay());
    EXPECT_EQ(sample.state, 'w');
    EXPECT_EQ(sample.time, 1.5);
    EXPECT_NEAR(sample.position.x, 0.1, 1e-12);
    EXPECT_NEAR(sample.position.y, -0.2005, 1e-12);
    EXPECT_NEAR(sample.position.z, 0.3, 1e-12);

    // Each input fails for its own reason: too few items, a non-number, nan or inf, a comma as
    // decimal mark, or a magnitude the parser refuses (1e308 and -1000001 mm).
    for (const char* bad : {"", "s", "s 1.0 2 3", "s 1.0 2 x 4", "s 1.0 nan 0 0", "s inf 0 0 0", "s 1,5 0 0 0",
                            "s 1.0 1e308 0 0", "s 1.0 0 0 -1000001"}) {
        // Starts from a copy of the good sample, so the checks below show that a failed parse
        // leaves every field as it was.
        MarkerSample kept = sample;
        EXPECT_EQ(parseMarkerSample(bad, kept), KZ::status_failure | 9) << bad;
        EXPECT_EQ(kept.state, 'w') << bad;
        EXPECT_EQ(kept.position, sample.position) << bad;
    }
}

// A capture with every kind of value a file holds.
std::unique_ptr<Motion> sampleCapture() {
    auto motion = std::make_unique<Motion>();
    // A title with characters outside ASCII, so the text must come back unchanged through the
    // file's encoding.
    motion->title = QString::fromUtf8("Höhe +5 mm");
    motion->dateTime = QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7));
    // Notes that begin with a newline and hold an empty line; expectSameCapture compares them
    // exactly.
    motion->notes = "\nfirst\n\nafter an empty line";
    motion->watts = "250 W";
    motion->viewedSide = 'L';
    // Given in metres; the file stores millimetres (31.4 for 0.0314) and has no place for y, which
    // reads back as 0.
    motion->setPedalSpindleOffset(0.0314, 0.0, -0.0271);
    for (int i = 0; i < 40; ++i) {
        // Every fifth frame (i = 0, 5, 10, ...) gets 0xF7u instead of 0xFFu as makeFrame's third
        // argument, so the frames do not all carry the same samples.
        MotionFrame f =
            makeFrame(0.0333 * i + 0.00004, static_cast<std::uint16_t>(i), i % 5 == 0 ? 0xF7u : 0xFFu, 0.0001234 * i);
        // The first frame has no time since the one before, so its rev is 0.
        f.rev = i == 0 ? 0.0 : 0.0333;
        // Even frames get zero velocity and every third frame zero power, which exercises the
        // values that are not stored.
        f.velocity = i % 2 ? 1.234 : 0.0;
        f.power = i % 3 ? 215.5 : 0.0;
        motion->addFrame(f);
    }
    return motion;
}

// Tolerances follow the text's precision: half of 0.0001 s for times, half of 0.001 mm for
// positions, and half of 0.01 for rev, velocity and power.
void expectSameCapture(const Motion& read, const Motion& written) {
    EXPECT_EQ(read.title, written.title);
    EXPECT_EQ(read.dateTime, written.dateTime);
    EXPECT_EQ(read.notes, written.notes);
    EXPECT_EQ(read.watts, written.watts);
    EXPECT_EQ(read.viewedSide, written.viewedSide);
    // Set only because the file held both psoX and psoZ.
    EXPECT_TRUE(read.vFindPedalSpindle);
    EXPECT_NEAR(read.pedalSpindleOffset().x, written.pedalSpindleOffset().x, 0.00005);
    // Compared exactly, since y never reaches the file.
    EXPECT_EQ(read.pedalSpindleOffset().y, 0.0);
    EXPECT_NEAR(read.pedalSpindleOffset().z, written.pedalSpindleOffset().z, 0.00005);
    EXPECT_EQ(read.upward(), written.upward());
    EXPECT_EQ(read.forward(), written.forward());
    ASSERT_EQ(read.frameCount(), written.frameCount());
    for (int i = 0; i < written.frameCount(); ++i) {
        const MotionFrame& a = written.frameAt(i);
        const MotionFrame& b = read.frameAt(i);
        for (int m = 0; m < harnessMarkerCount; ++m) {
            EXPECT_EQ(b.samples[m].state, a.samples[m].state) << i << ' ' << m;
            EXPECT_NEAR(b.samples[m].time, a.samples[m].time, 0.00005) << i << ' ' << m;
            EXPECT_NEAR(b.position(m).x, a.position(m).x, 0.0000005) << i << ' ' << m;
            EXPECT_NEAR(b.position(m).y, a.position(m).y, 0.0000005) << i << ' ' << m;
            EXPECT_NEAR(b.position(m).z, a.position(m).z, 0.0000005) << i << ' ' << m;
        }
        EXPECT_NEAR(b.rev, a.rev, 0.005) << i;
        // Zero velocity and power are not stored, and read back as not set.
        const double velocity = a.velocity != 0.0 ? a.velocity : KZ::unsetValue;
        const double power = a.power != 0.0 ? a.power : KZ::unsetValue;
        // Checks first whether each value is set on both sides; the size is compared only when it
        // is.
        EXPECT_EQ(std::isnan(b.velocity), std::isnan(velocity)) << i;
        EXPECT_EQ(std::isnan(b.power), std::isnan(power)) << i;
        if (!std::isnan(velocity)) {
            EXPECT_NEAR(b.velocity, velocity, 0.005) << i;
        }
        if (!std::isnan(power)) {
            EXPECT_NEAR(b.power, power, 0.005) << i;
        }
    }
    // The seen counts must match too, so a sample written as failed has to read back as failed.
    EXPECT_EQ(read.allMarkersSeenCount(), written.allMarkersSeenCount());
    EXPECT_EQ(read.seenMarkerCount(marker::knee), written.seenMarkerCount(marker::knee));
}

TEST_F(PoseFileTest, ACaptureComesBackThroughItsFile) {
    const auto written = sampleCapture();
    // The fixture's written returns the file's bytes, so the text can be checked before it is read
    // back.
    const std::string bytes = this->written(*written, "ride.pose");
    // Lines inside a frame start with two tabs and end in CR LF.
    EXPECT_NE(bytes.find("\t\t<ft>s 0.0000 0.000 -1000.000 0.000</ft>\r\n"), std::string::npos);
    // The offset of 0.0314 m is written as 31.4 mm with one decimal.
    EXPECT_NE(bytes.find("<psoX>31.4</psoX>"), std::string::npos);
    EXPECT_NE(bytes.find("<upward>0.0 -1.0 0.0</upward>"), std::string::npos);

    auto read = std::make_unique<Motion>();
    // The file name must be set before read_file, which reads from it.
    read->set_file_name(path("ride.pose"));
    ASSERT_TRUE(read->read_file().is_okay());
    expectSameCapture(*read, *written);
}

TEST_F(PoseFileTest, ADecimalCommaLocaleWritesAndReadsTheSameBytes) {
    const auto written = sampleCapture();
    // Writes once in the default locale to get the bytes the comma locale must also give.
    const std::string plain = this->written(*written, "plain.pose");
    std::string underComma;
    auto read = std::make_unique<Motion>();
    {
        DecimalCommaLocale locale;
        if (!locale.available()) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
        underComma = this->written(*written, "comma.pose");
        read->set_file_name(path("comma.pose"));
        ASSERT_TRUE(read->read_file().is_okay());
    }
    // Identical bytes show that the writer's number formatting does not follow the locale.
    EXPECT_EQ(underComma, plain);
    expectSameCapture(*read, *written);
}

TEST_F(PoseFileTest, AMarkerWithoutAPlaceReadsBackFailed) {
    auto motion = std::make_unique<Motion>();
    MotionFrame f = makeFrame(1.0, 1);
    // An invalid point gives the elbow no place, so the writer marks it failed.
    f.position(marker::elbow) = XYZ::invalidPoint;
    motion->addFrame(f);
    const std::string bytes = written(*motion, "lost.pose");
    EXPECT_NE(bytes.find("<el>f 1.0000  0 0 0</el>"), std::string::npos);

    auto read = std::make_unique<Motion>();
    read->set_file_name(path("lost.pose"));
    ASSERT_TRUE(read->read_file().is_okay());
    // Only the elbow is lost; the wrist in the same frame is still seen.
    EXPECT_FALSE(read->firstFrame()->seen(marker::elbow));
    EXPECT_TRUE(read->firstFrame()->seen(marker::wrist));
    EXPECT_EQ(read->seenMarkerCount(marker::elbow), 0);
}

// The offset is set only when both psoX and psoZ read as finite numbers: a missing tag, nan, -nan
// or inf leaves all three components unset.
TEST_F(PoseFileTest, TheSpindleOffsetCountsOnlyWhenBothNumbersRead) {
    struct Case {
        const char* lines;
        bool found;
    };
    const Case cases[] = {
        {"", false},
        {"\t<psoX>31.0</psoX>\r\n\t<psoZ>-27.0</psoZ>\r\n", true},
        {"\t<psoX>nan</psoX>\r\n\t<psoZ>-27.0</psoZ>\r\n", false},
        {"\t<psoX>31.0</psoX>\r\n\t<psoZ>inf</psoZ>\r\n", false},
        {"\t<psoX>31.0</psoX>\r\n\t<psoZ>-nan</psoZ>\r\n", false},
        {"\t<psoX>31.0</psoX>\r\n", false},
    };
    for (const Case& c : cases) {
        auto motion = std::make_unique<Motion>();
        // A file with a title and the case's lines but no frames.
        const std::string file = std::string("<Motion>\r\n\t<title>t</title>\r\n") + c.lines + "</Motion>\r\n";
        ASSERT_TRUE(readFrom(*motion, file).is_okay()) << c.lines;
        EXPECT_EQ(motion->vFindPedalSpindle, c.found) << c.lines;
        const XYZ::vector3 offset = motion->pedalSpindleOffset();
        if (c.found) {
            // 31.0 mm reads as 0.031 m and -27.0 mm as -0.027 m.
            EXPECT_NEAR(offset.x, 0.031, 1e-12);
            EXPECT_EQ(offset.y, 0.0);
            EXPECT_NEAR(offset.z, -0.027, 1e-12);
        } else {
            EXPECT_TRUE(std::isnan(offset.x) && std::isnan(offset.y) && std::isnan(offset.z)) << c.lines;
        }
    }
}

// The file has line feeds only, no indentation, nested unknown elements, notes split into
// segments, an unknown element inside a frame, and a second frame that holds only two markers.
TEST_F(PoseFileTest, AnotherWritersFileWithLineFeedsAndUnknownElementsReads) {
    const std::string file =
        "<Motion>\n"
        "<title>Other</title>\n"
        "<camera>\n<model>X1</model>\n<lens>\n<mm>8</mm>\n</lens>\n</camera>\n"
        "<firmware>2.1</firmware>\n"
        "<notes>\n<segment>a</segment>\n<segment>b</segment>\n</notes>\n"
        "<viewedSide>R</viewedSide>\n"
        "<stxyz>\n"
        "<ft>s 0.5 10 20 30</ft>\n<he>s 0.5 1 2 3</he>\n<an>s 0.5 1 2 3</an>\n<kn>s 0.5 40 50 60</kn>\n"
        "<hp>s 0.5 1 2 3</hp>\n<sh>s 0.5 1 2 3</sh>\n<el>s 0.5 1 2 3</el>\n<wr>s 0.5 1 2 3</wr>\n"
        "<rev>0.03</rev>\n<extra>1</extra>\n"
        "</stxyz>\n"
        "<stxyz>\n"
        "<ft>w 0.6 11 21 31</ft>\n<he>s 0.6 1 2 3</he>\n"
        "</stxyz>\n"
        "</Motion>\n";
    auto motion = std::make_unique<Motion>();
    ASSERT_TRUE(readFrom(*motion, file).is_okay());
    EXPECT_EQ(motion->title, "Other");
    // The two segments are joined with a newline.
    EXPECT_EQ(motion->notes, "a\nb");
    EXPECT_EQ(motion->viewedSide, 'R');
    EXPECT_FALSE(motion->vFindPedalSpindle);
    ASSERT_EQ(motion->frameCount(), 2);
    // The foot's w sample in the second frame does not count as seen, so its count is 1 over two
    // frames.
    EXPECT_EQ(motion->seenMarkerCount(marker::foot), 1);
    // Only the first frame has all eight markers seen.
    EXPECT_EQ(motion->allMarkersSeenCount(), 1);
    EXPECT_NEAR(motion->frameAt(0).rev, 0.03, 1e-12);
    const MotionFrame& second = motion->frameAt(1);
    EXPECT_EQ(second.samples[marker::foot].state, 'w');
    EXPECT_TRUE(second.seen(marker::heel));
    // A marker the frame leaves out is failed and keeps the frame before's place.
    EXPECT_EQ(second.samples[marker::knee].state, 'f');
    // The knee's 50 mm from the first frame, now 0.05 m.
    EXPECT_NEAR(second.position(marker::knee).y, 0.05, 1e-12);
    // The second frame has no rev element, and its rev reads as 0.
    EXPECT_EQ(second.rev, 0.0);
}

// The viewed side is the first character only when it is ASCII; an empty value or one starting
// with a byte outside ASCII gives '?'. Writing and reading again must keep that side and the
// frame's foot marker.
TEST_F(PoseFileTest, OnlyAnAsciiFirstCharacterIsTheViewedSideSoTheFileWritesBackWhole) {
    struct Case {
        const char* side;
        char read;
    };
    const Case cases[] = {{"R", 'R'}, {"Left", 'L'}, {"", '?'}, {"\xC3\xA9", '?'}, {"\x99L", '?'}};
    for (const Case& c : cases) {
        const std::string file = std::string("<Motion>\r\n<viewedSide>") + c.side +
                                 "</viewedSide>\r\n<stxyz>\r\n<ft>s 1 1 2 3</ft>\r\n</stxyz>\r\n</Motion>\r\n";
        auto motion = std::make_unique<Motion>();
        readFrom(*motion, file);
        EXPECT_EQ(motion->viewedSide, c.read) << c.side;

        auto again = std::make_unique<Motion>();
        // The bytes that written returns are read straight back, so the '?' side must give a file
        // that reads cleanly.
        ASSERT_TRUE(readFrom(*again, written(*motion, "again.pose")).is_okay()) << c.side;
        EXPECT_EQ(again->viewedSide, c.read) << c.side;
        EXPECT_EQ(again->seenMarkerCount(marker::foot), 1) << c.side;
    }
}

// Each case logs through the read error hook. The read's status follows the last value it handled:
// a bad foot followed by a good heel reads okay, while a bad value at the end fails. In every case
// the frame is still added.
TEST_F(PoseFileTest, ABadValueIsLoggedAndOnlyTheLastStatusCounts) {
    struct Case {
        const char* values;
        bool okay;
        int frames;
    };
    const Case cases[] = {
        {"<ft>s x 1 2 3</ft>\r\n<he>s 1 1 2 3</he>", true, 1},  // a later good marker clears it
        {"<ft>s 1 1 2 3</ft>\r\n<rev>fast</rev>", false, 1},
        {"<ft>s x 1 2 3</ft>", false, 1},
        {"<ft>s 1 1 2 3</ft>\r\n<power>nan</power>", false, 1},
    };
    for (const Case& c : cases) {
        auto motion = std::make_unique<Motion>();
        const std::string file = std::string("<Motion>\r\n<stxyz>\r\n") + c.values + "\r\n</stxyz>\r\n</Motion>\r\n";
        KZ::read_error_report report;
        // The hook writes into this iteration's report, so it is cleared before the loop moves on
        // and no later read calls into a dead variable.
        KZ::set_read_error_hook([&](const KZ::read_error_report& r) { report = r; });
        EXPECT_EQ(readFrom(*motion, file).is_okay(), c.okay) << c.values;
        KZ::set_read_error_hook({});
        EXPECT_EQ(motion->frameCount(), c.frames) << c.values;
        // Even the case that ends okay has logged its bad value, with the same first text.
        EXPECT_GE(report.error_count, 1) << c.values;
        EXPECT_EQ(report.first_text, "faulty data or tag") << c.values;
    }
}

}  // namespace
}  // namespace quarn::test
