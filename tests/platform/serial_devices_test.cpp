// Which device each COM number names.

#include "platform/serial_port.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using Paths = std::vector<std::string>;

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

TEST_F(SerialDevices, WithoutTheListOnlyUsbAndAcmDevicesInSortedOrder) {
    unsetenv("QUARN_SERIAL_PORTS");
    const Paths paths = quarn::platform::serialDevicePaths();
    EXPECT_TRUE(std::is_sorted(paths.begin(), paths.end()));
    for (const std::string& path : paths)
        EXPECT_TRUE(path.rfind("/dev/ttyUSB", 0) == 0 || path.rfind("/dev/ttyACM", 0) == 0) << path;
}

}  // namespace
