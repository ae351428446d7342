// Which device each COM number names.

#include "platform/serial_port.h"
#include "tests/support/isolated_environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using Paths = std::vector<std::string>;

// QUARN_SERIAL_PORTS is saved before each test and put back afterwards, or unset if it was absent,
// so the tests' setenv and unsetenv calls do not reach later tests.
class SerialDevices : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* value = std::getenv("QUARN_SERIAL_PORTS")) previous_ = value;
    }
    void TearDown() override {
        if (previous_)
            setenv("QUARN_SERIAL_PORTS", previous_->c_str(), 1);
        else
            unsetenv("QUARN_SERIAL_PORTS");
    }

private:
    std::optional<std::string> previous_;
};

// The colon-separated list is used as given, in its own order. Empty pieces before, between or
// after colons are dropped, so ":/dev/pts/1::/dev/pts/2:" gives two paths. A variable that is set
// but empty gives no ports instead of a device scan.
TEST_F(SerialDevices, EnvironmentListReplacesTheDevices) {
    const struct {
        const char* list;
        Paths expected;
    } cases[] = {
        {"/dev/pts/7:/dev/pts/3", {"/dev/pts/7", "/dev/pts/3"}},  // kept in the given order
        {"/dev/pts/7", {"/dev/pts/7"}},
        {":/dev/pts/1::/dev/pts/2:", {"/dev/pts/1", "/dev/pts/2"}},
        {"", {}},  // set but empty: no ports at all
    };
    for (const auto& c : cases) {
        setenv("QUARN_SERIAL_PORTS", c.list, 1);
        EXPECT_EQ(quarn::platform::serialDevicePaths(), c.expected) << '"' << c.list << '"';
    }
}

// This reads the real machine's devices, so only their order and prefixes are checked, never their
// count.
TEST_F(SerialDevices, WithoutTheListOnlyUsbAndAcmDevicesInNaturalOrder) {
    unsetenv("QUARN_SERIAL_PORTS");
    const Paths paths = quarn::platform::serialDevicePaths();
    EXPECT_TRUE(std::is_sorted(paths.begin(), paths.end(), quarn::platform::naturalLess));
    for (const std::string& path : paths)
        EXPECT_TRUE(path.rfind("/dev/ttyUSB", 0) == 0 || path.rfind("/dev/ttyACM", 0) == 0) << path;
}

class SerialDeviceFolder : public quarn::test::IsolatedTest {};

// Plain files in a scratch folder are enough. Only ttyUSB and ttyACM names are kept; ttyS0 and
// console are dropped. ttyUSB2 sorts before ttyUSB10 by number, and a missing folder gives an
// empty list.
TEST_F(SerialDeviceFolder, ListsUsbAndAcmDevicesWithNumbersInNaturalOrder) {
    const std::filesystem::path folder = scratch() / "dev";
    std::filesystem::create_directories(folder);
    for (const char* name : {"ttyUSB10", "ttyS0", "ttyUSB2", "ttyACM1", "ttyUSB0", "console", "ttyACM0"})
        std::ofstream(folder / name) << "";
    const std::string dir = folder.string() + "/";
    EXPECT_EQ(quarn::platform::serialDevicesIn(folder.string()),
              (Paths{dir + "ttyACM0", dir + "ttyACM1", dir + "ttyUSB0", dir + "ttyUSB2", dir + "ttyUSB10"}));
    EXPECT_EQ(quarn::platform::serialDevicesIn(dir + "missing"), Paths{});
}

// Digit runs compare by value: ttyUSB02 is less than ttyUSB10 because 2 < 10. ttyACM10 is less
// than ttyUSB2 because the letters differ first. A bare prefix sorts first. The last case has 21
// digits, more than a 64-bit integer holds, so the comparison must not convert digit runs to
// integers.
TEST(NaturalOrder, ComparesDigitRunsAsNumbers) {
    const struct {
        const char* a;
        const char* b;
        bool less;
    } cases[] = {
        {"ttyUSB2", "ttyUSB10", true},
        {"ttyUSB10", "ttyUSB2", false},
        {"ttyUSB9", "ttyUSB9", false},
        {"ttyACM10", "ttyUSB2", true},
        {"ttyUSB", "ttyUSB0", true},
        {"ttyUSB02", "ttyUSB10", true},
        {"a99999999999999999999", "a100000000000000000000", true},  // longer than any integer type
    };
    for (const auto& c : cases) EXPECT_EQ(quarn::platform::naturalLess(c.a, c.b), c.less) << c.a << " < " << c.b;
}

}  // namespace
