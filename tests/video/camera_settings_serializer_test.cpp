// The camera settings record: its file, its reader's faults and its setters.

#include "video/camera_settings_serializer.h"
#include "foundation/deserializer_xml.h"
#include "tests/support/isolated_environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quarn::test {
namespace {

namespace fs = std::filesystem;

// Every child element the written file must hold, in order: the name, then one value per setting,
// then one flags element per setting in the same order. The eight camera-control names line up
// with kCameraControls and the ten picture names with kVideoProcAmps, as the Exposure (4), Pan
// (0), Tilt (1) and GainFlags (9) checks below bear out.
const char* const kFileOrder[] = {"CameraName",
                                  "Pan",
                                  "Tilt",
                                  "Roll",
                                  "Zoom",
                                  "Exposure",
                                  "Iris",
                                  "Focus",
                                  "RightLight",
                                  "Brightness",
                                  "Contrast",
                                  "Hue",
                                  "ColorIntensity",
                                  "Sharpness",
                                  "Gamma",
                                  "ColorEnable",
                                  "WhiteBalance",
                                  "BacklightCompensation",
                                  "Gain",
                                  "PanFlags",
                                  "TiltFlags",
                                  "RollFlags",
                                  "ZoomFlags",
                                  "ExposureFlags",
                                  "IrisFlags",
                                  "FocusFlags",
                                  "RightLightFlags",
                                  "BrightnessFlags",
                                  "ContrastFlags",
                                  "HueFlags",
                                  "ColorIntensityFlags",
                                  "SharpnessFlags",
                                  "GammaFlags",
                                  "ColorEnableFlags",
                                  "WhiteBalanceFlags",
                                  "BacklightCompensationFlags",
                                  "GainFlags"};

// The only setting numbers the record keeps. The setters refuse any other number, as
// SettersTakeOnlyTheStoredSettings checks with 7, 20 and -1 for camera controls and with 10 and 19
// for picture properties.
const int kCameraControls[] = {0, 1, 2, 3, 4, 5, 6, 19};
const int kVideoProcAmps[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

class CameraSettingsRecord : public IsolatedTest {
protected:
    // The scratch directory is created here because std::ofstream does not create missing
    // directories, so every file write below would fail without it.
    void SetUp() override {
        IsolatedTest::SetUp();
        fs::create_directories(scratch());
    }

    std::string path(const char* name) const { return (scratch() / name).string(); }

    // Reads a record from a file holding `body` inside its root element.
    KZ::status readBody(CameraSettingsSerializer& record, const std::string& body) {
        // The temporary stream is flushed and closed at the end of this full expression, so the
        // file is complete before read_file opens it.
        std::ofstream(path("in.config")) << "<CameraSettings>\n" << body << "</CameraSettings>\n";
        record.set_file_name(path("in.config"));
        return record.read_file();
    }
};

// The values are chosen so that no two settings are equal. n runs from 1 to 18, so camera controls
// get -7 to -56 and picture properties get 99 to 198, with flags cycling through n % 3. For
// example, control 19 is n = 8, giving -56 with flags 2, and picture property 0 is n = 9, giving
// 99 with flags 0.
TEST_F(CameraSettingsRecord, WrittenFileHoldsEverySettingInOrderAndReadsBackEqual) {
    CameraSettingsSerializer record;
    // The angle brackets and spaces in the name must survive being written as XML text, because
    // the read-back check compares the name exactly.
    record.cameraName = QStringLiteral("Logitech HD Pro Webcam C920 <2>");
    int n = 1;
    for (int number : kCameraControls) {
        ASSERT_TRUE(record.setCameraControlValue(number, -n * 7, n % 3));
        ++n;
    }
    for (int number : kVideoProcAmps) {
        ASSERT_TRUE(record.setVideoProcAmpValue(number, n * 11, n % 3));
        ++n;
    }
    record.set_file_name(path("camera1.config"));
    ASSERT_TRUE(record.write_file().is_okay());

    // The file is walked with the bare XML reader so that the element order is checked without
    // relying on the record's own reader.
    std::ifstream file(path("camera1.config"));
    KZ::deserializer_XML reader(&file);
    KZ::string8 name, value;
    ASSERT_EQ(reader.next_token(name, value), KZ::token_begin_object);
    EXPECT_EQ(name, "CameraSettings");
    std::vector<std::string> children;
    int kind;
    // Comments are skipped. The loop stops at the first token that is neither a value nor a
    // comment, and that token must close the root, so a nested object anywhere in the file fails
    // the test.
    while ((kind = reader.next_token(name, value)) == KZ::token_value || kind == KZ::token_comment)
        if (kind == KZ::token_value) children.push_back(name);
    EXPECT_EQ(kind, KZ::token_end_object);
    EXPECT_EQ(children, std::vector<std::string>(std::begin(kFileOrder), std::end(kFileOrder)));

    // A fresh record makes each match prove that the value came from the file and not from a
    // default.
    CameraSettingsSerializer back;
    back.set_file_name(path("camera1.config"));
    ASSERT_TRUE(back.read_file().is_okay());
    EXPECT_EQ(back.cameraName, record.cameraName);
    for (int number : kCameraControls) {
        int v1, f1, v2, f2;
        ASSERT_TRUE(record.cameraControlValue(number, v1, f1));
        ASSERT_TRUE(back.cameraControlValue(number, v2, f2));
        EXPECT_EQ(std::make_pair(v2, f2), std::make_pair(v1, f1)) << "camera control " << number;
    }
    for (int number : kVideoProcAmps) {
        int v1, f1, v2, f2;
        ASSERT_TRUE(record.videoProcAmpValue(number, v1, f1));
        ASSERT_TRUE(back.videoProcAmpValue(number, v2, f2));
        EXPECT_EQ(std::make_pair(v2, f2), std::make_pair(v1, f1)) << "picture property " << number;
    }
}

// A number is read as its leading integer. Leading blanks are skipped, as in " 7 " giving 7. Text
// with no digits, including the empty string, gives 0. A value too large for an int saturates at
// 2147483647. None of these cases fails the read.
TEST_F(CameraSettingsRecord, NumbersReadAsTheirLeadingInteger) {
    const struct {
        const char* text;
        int value;
    } cases[] = {{"12abc", 12}, {"abc", 0}, {"-5", -5}, {"", 0}, {" 7 ", 7}, {"99999999999", 2147483647}};
    for (const auto& c : cases) {
        CameraSettingsSerializer record;
        EXPECT_TRUE(readBody(record, std::string("<Exposure>") + c.text + "</Exposure>\n").is_okay()) << c.text;
        int value = -1, flags = -1;
        // Number 4 is the Exposure element. Its flags stay 0 because the body has no ExposureFlags
        // element.
        ASSERT_TRUE(record.cameraControlValue(4, value, flags));
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(flags, 0) << c.text;
    }
}

// An unknown element fails the read and marks it and every later value as
// faulty, but nothing read before or after it is lost.
TEST_F(CameraSettingsRecord, UnknownElementIsReportedAndReadingGoesOn) {
    // The second unknown element has a child, which checks that a nested unknown element is also
    // stepped over whole.
    const char* const unknowns[] = {"<Shutter>3</Shutter>\n", "<Extra>\n<Inner>1</Inner>\n</Extra>\n"};
    for (const char* unknown : unknowns) {
        std::istringstream in(std::string("<CameraSettings>\n<CameraName>Cam</CameraName>\n<Pan>4</Pan>\n") + unknown +
                              "<Tilt>6</Tilt>\n<GainFlags>2</GainFlags>\n</CameraSettings>\n");
        KZ::deserializer_XML reader(&in);
        KZ::string8 name, value;
        ASSERT_EQ(reader.next_token(name, value), KZ::token_begin_object);
        CameraSettingsSerializer record;
        EXPECT_EQ(record.deserialize(reader).value(), 0x8007) << unknown;
        ASSERT_EQ(reader.error_count(), 3) << unknown;  // the unknown element, Tilt and GainFlags
        // All three faults carry the same code and text, so a caller cannot tell the unknown
        // element apart from the good values after it by the error alone.
        for (int e = 0; e < 3; ++e) {
            EXPECT_EQ(reader.error_code(e), KZ::Error_BadValue) << unknown;
            EXPECT_EQ(reader.error_text(e), "faulty data or tag") << unknown;
        }
        int number, flags;
        EXPECT_EQ(record.cameraName, "Cam");
        ASSERT_TRUE(record.cameraControlValue(0, number, flags));
        EXPECT_EQ(number, 4);
        // Tilt was counted as a fault, yet its value is still stored.
        ASSERT_TRUE(record.cameraControlValue(1, number, flags));
        EXPECT_EQ(number, 6);
        ASSERT_TRUE(record.videoProcAmpValue(9, number, flags));
        EXPECT_EQ(flags, 2);
    }
}

// Each setter's answer must match its getter's. A refused number also leaves the getter returning
// false, so no hidden slot is filled.
TEST_F(CameraSettingsRecord, SettersTakeOnlyTheStoredSettings) {
    const struct {
        bool cameraControl;
        int number;
        bool taken;
    } cases[] = {{true, 7, false},   {true, 19, true}, {true, 6, true},  {true, -1, false}, {true, 20, false},
                 {false, 10, false}, {false, 9, true}, {false, 0, true}, {false, 19, false}};
    for (const auto& c : cases) {
        CameraSettingsSerializer record;
        const bool set = c.cameraControl ? record.setCameraControlValue(c.number, 42, 2)
                                         : record.setVideoProcAmpValue(c.number, 42, 2);
        EXPECT_EQ(set, c.taken) << c.cameraControl << " " << c.number;
        // Value and flags are compared only when the setting was taken. A refused getter is not
        // relied on to write them.
        int value = 0, flags = 0;
        const bool got = c.cameraControl ? record.cameraControlValue(c.number, value, flags)
                                         : record.videoProcAmpValue(c.number, value, flags);
        EXPECT_EQ(got, c.taken) << c.cameraControl << " " << c.number;
        if (c.taken) {
            EXPECT_EQ(std::make_pair(value, flags), std::make_pair(42, 2));
        }
    }
}

}  // namespace
}  // namespace quarn::test
