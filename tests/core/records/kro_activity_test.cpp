/*
 * Tests the kro activity record: its exact written layout, what a read restores and resets, how
 * stored version texts are shortened, and where bike geometry comes from. Geometry is made by a
 * maker function installed with setBikeGeometryMaker, which is in effect when the record is
 * constructed. A recording double therefore sees the calls the record forwards to its geometry.
 * The shared RecordTest fixture supplies written(), readFrom(), path() and a settable clock `now`.
 */
#include "core/records/activity_kro_data.h"
#include "tests/core/records/record_test_support.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using test::crlfLines;

class KroActivityTest : public test::RecordTest {};

// Numbers are written scaled. crankLength 172.5 comes out as 1725, and stemAngle -6.7 as -6. Point
// coordinates are multiplied by 1000 and printed to six significant digits, so 0.1234567 gives
// 123.457 and -0.5 gives -500. Every bike point list writes its wrapper elements even when empty.
// grip and aero_pad each hold two contour lists, and both wheels default to 700.
TEST_F(KroActivityTest, WritesExactBytes) {
    ActivityKroData kro(nullptr);
    kro.title = "Road fit";
    kro.notes = "line1";
    kro.components.saddleMake = "Saddle Maker";
    kro.components.crankLength = 172.5;
    kro.components.stemLength = 100;
    kro.components.stemAngle = -6.7;
    kro.bikePoints.list(BikePoints::steerer).push_back({0.1234567, 0, -0.5});
    kro.bikePoints.list(BikePoints::gripContour1).push_back({0.01, 0.02, 0.03});
    kro.bikePoints.list(BikePoints::gripContour2).push_back({1, 2, 3});

    const std::string expected = crlfLines({
        "<kroActivity>",
        "\t<majorVersion>7</majorVersion>",
        "\t<minorVersion>0</minorVersion>",
        "\t<title>Road fit</title>",
        "\t<dateTime>2016-06-15T09:30:00</dateTime>",
        "\t<notes>",
        "\t\t<segment>line1</segment>",
        "\t</notes>",
        "\t<components>",
        "\t\t<front_wheel>700</front_wheel>",
        "\t\t<rear_wheel>700</rear_wheel>",
        "\t\t<saddleMake>Saddle Maker</saddleMake>",
        "\t\t<saddleModel></saddleModel>",
        "\t\t<crank_length>1725</crank_length>",
        "\t\t<pedalMake></pedalMake>",
        "\t\t<pedalModel></pedalModel>",
        "\t\t<shoeMake></shoeMake>",
        "\t\t<shoeModel></shoeModel>",
        "\t\t<handlebarMake></handlebarMake>",
        "\t\t<handlebarModel></handlebarModel>",
        "\t\t<stem>",
        "\t\t\t<length>100</length>",
        "\t\t\t<angle>-6</angle>",
        "\t\t</stem>",
        "\t</components>",
        "\t<bikePoints>",
        "\t\t<steerer>",
        "\t\t\t<location>",
        "\t\t\t\t<xyz>123.457 0 -500</xyz>",
        "\t\t\t</location>",
        "\t\t</steerer>",
        "\t\t<seat_point>",
        "\t\t\t<location>",
        "\t\t\t</location>",
        "\t\t</seat_point>",
        "\t\t<frame_point>",
        "\t\t\t<location>",
        "\t\t\t</location>",
        "\t\t</frame_point>",
        "\t\t<front_wheel>",
        "\t\t\t<arc>",
        "\t\t\t</arc>",
        "\t\t</front_wheel>",
        "\t\t<front_tire>",
        "\t\t\t<location>",
        "\t\t\t</location>",
        "\t\t</front_tire>",
        "\t\t<rear_wheel>",
        "\t\t\t<arc>",
        "\t\t\t</arc>",
        "\t\t</rear_wheel>",
        "\t\t<bottom_bracket>",
        "\t\t\t<arc>",
        "\t\t\t</arc>",
        "\t\t</bottom_bracket>",
        "\t\t<handlebar>",
        "\t\t\t<arc>",
        "\t\t\t</arc>",
        "\t\t</handlebar>",
        "\t\t<headtube_top>",
        "\t\t\t<arc>",
        "\t\t\t</arc>",
        "\t\t</headtube_top>",
        "\t\t<headtube_bottom>",
        "\t\t\t<arc>",
        "\t\t\t</arc>",
        "\t\t</headtube_bottom>",
        "\t\t<saddle>",
        "\t\t\t<contour>",
        "\t\t\t</contour>",
        "\t\t</saddle>",
        "\t\t<grip>",
        "\t\t\t<contour>",
        "\t\t\t\t<xyz>10 20 30</xyz>",
        "\t\t\t</contour>",
        "\t\t\t<contour>",
        "\t\t\t\t<xyz>1000 2000 3000</xyz>",
        "\t\t\t</contour>",
        "\t\t</grip>",
        "\t\t<aero_pad>",
        "\t\t\t<contour>",
        "\t\t\t</contour>",
        "\t\t\t<contour>",
        "\t\t\t</contour>",
        "\t\t</aero_pad>",
        "\t</bikePoints>",
        "</kroActivity>",
    });
    EXPECT_EQ(written(kro, "Road fit.kro"), expected);
}

// Reading replaces rather than merges: the stale notes and the steerer point put into back before
// reading are gone afterwards. dateTime comes from the file, because the clock was moved to 2021
// before the read. Notes with leading and doubled line breaks come back unchanged.
TEST_F(KroActivityTest, RoundTripResetsWhatTheFileDoesNotHold) {
    ActivityKroData kro(nullptr);
    kro.title = "T";
    kro.notes = "\nfirst\n\nlast";
    kro.components.crankLength = 170;
    kro.bikePoints.list(BikePoints::saddle).push_back({0.001, 0.002, 0.003});
    kro.bikePoints.list(BikePoints::aeroPadContour2).push_back({0.004, 0.005, 0.006});
    written(kro, "a.kro");

    now = QDateTime(QDate(2021, 1, 1), QTime(8, 0));
    ActivityKroData back(nullptr);
    back.notes = "stale";
    back.bikePoints.list(BikePoints::steerer).push_back({1, 1, 1});
    back.set_file_name(path("a.kro"));
    ASSERT_TRUE(back.read_file().is_okay());
    EXPECT_EQ(back.title, "T");
    EXPECT_EQ(back.dateTime, QDateTime(QDate(2016, 6, 15), QTime(9, 30)));
    EXPECT_EQ(back.notes, kro.notes);
    EXPECT_DOUBLE_EQ(back.components.crankLength, 170);
    EXPECT_TRUE(back.bikePoints.list(BikePoints::steerer).empty());
    EXPECT_EQ(back.bikePoints.list(BikePoints::saddle).size(), 1u);
    EXPECT_EQ(back.bikePoints.list(BikePoints::aeroPadContour2).size(), 1u);
    EXPECT_EQ(back.majorVersion(), "7");
}

// Version texts are kept to at most 15 bytes, without splitting a multi-byte UTF-8 character.
// Fourteen digits plus a two-byte character make 16 bytes, and a cut at 15 would split the
// character, so 14 bytes remain. Thirteen digits, the same character and x also make 16 bytes, but
// the first 15 bytes end on the character's last byte, so all 15 stay. The shortened text is also
// what gets written again.
TEST_F(KroActivityTest, LongVersionTextsAreCutOnACharacterBoundary) {
    const struct {
        const char* stored;
        const char* kept;
    } cases[] = {
        {"7", "7"},
        {"123456789012345", "123456789012345"},
        {"7.0.1-beta-extra-long", "7.0.1-beta-extr"},
        {"12345678901234\xC3\xA9", "12345678901234"},
        {"1234567890123\xC3\xA9x", "1234567890123\xC3\xA9"},
    };
    for (const auto& c : cases) {
        ActivityKroData kro(nullptr);
        const std::string file = crlfLines({
            "<kroActivity>",
            (std::string("\t<majorVersion>") + c.stored + "</majorVersion>").c_str(),
            (std::string("\t<minorVersion>") + c.stored + "</minorVersion>").c_str(),
            "</kroActivity>",
        });
        ASSERT_TRUE(readFrom(kro, file).is_okay());
        EXPECT_EQ(kro.majorVersion(), c.kept) << c.stored;
        EXPECT_EQ(kro.minorVersion(), c.kept) << c.stored;
        EXPECT_NE(written(kro).find(std::string("<majorVersion>") + c.kept + "</majorVersion>"), std::string::npos);
    }
}

// A stand-in for the derived geometry that records what it was asked.
class RecordingGeometry : public BikeGeometryBase {
public:
    // Counts reset() calls in an integer the test owns, so the test can read the count directly.
    explicit RecordingGeometry(int* resets) : resets_(resets) {}
    void reset() override { ++*resets_; }
    double DeriveGeometryFromData(const BikePoints&) override { return 0.0; }
    // Echoes the code and both flags, with the bools formatted as 1 or 0, so a test sees exactly
    // what the record forwarded.
    QString textOfParam(int code, bool inMillimetres, bool withUnit) const override {
        return QStringLiteral("geometry %1 %2 %3").arg(code).arg(inMillimetres).arg(withUnit);
    }

private:
    int* resets_;
};

// With no maker installed, geometry codes get the record's unknown-code text. The maker is
// installed only while kro is constructed, yet kro still answers geometry codes afterwards, so it
// keeps the geometry made then. Reading back the file that written() just produced resets that
// geometry exactly once; writing and answering codes do not reset it.
TEST_F(KroActivityTest, GeometryComesFromTheInstalledMakerAndIsResetOnRead) {
    {
        ActivityKroData plain(nullptr);
        EXPECT_EQ(plain.textOfParam(72010, true, true), "Unknown parameter code: 72010");
    }
    int resets = 0;
    setBikeGeometryMaker([&resets] { return std::make_unique<RecordingGeometry>(&resets); });
    ActivityKroData kro(nullptr);
    // Clearing the maker keeps it from reaching records that are built later.
    setBikeGeometryMaker({});
    EXPECT_EQ(kro.textOfParam(72000, true, false), "geometry 72000 1 0");
    EXPECT_EQ(kro.textOfParam(73002, false, true), "geometry 73002 0 1");
    written(kro);
    ASSERT_TRUE(kro.read_file().is_okay());
    EXPECT_EQ(resets, 1);
}

}  // namespace
}  // namespace quarn
