/*
 * Checks the isolation from outside. The environment left by isolateProcess must point away from
 * the real home and set the platform, zone, locale and empty device lists. The fixture must export
 * fresh folders, then remove them and restore HOME. Two tests of one fixture must never see each
 * other's files.
 */
#include "tests/support/isolated_environment.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using quarn::test::IsolatedTest;

namespace {

// An unset variable reads as empty. The device-list checks call getenv directly, because there
// unset and empty must be told apart.
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// Taken from the password database, because HOME itself has been replaced.
std::string realHome() {
    const passwd* pw = getpwuid(getuid());
    return pw ? pw->pw_dir : "";
}

bool isInside(const fs::path& child, const fs::path& parent) {
    // fs::relative gives a path starting with .. when child lies outside parent. For example,
    // /t/home/.config against /t/home gives .config, which counts as inside.
    const auto rel = fs::relative(child, parent);
    return !rel.empty() && rel.native().rfind("..", 0) != 0;
}

// Runs the fixture by hand so the test can look at the world after TearDown.
class ProbeFixture : public IsolatedTest {
public:
    // TestBody is pure virtual in ::testing::Test, so this fixture needs one before it can be
    // built outside a TEST_F.
    void TestBody() override {}
    void setUp() { SetUp(); }
    void tearDown() { TearDown(); }
    using IsolatedTest::dataHome;
    using IsolatedTest::home;
    using IsolatedTest::runtimeDir;
};

}  // namespace

TEST(ProcessIsolation, EnvironmentPointsAwayFromTheRealHome) {
    const fs::path home = env("HOME");
    ASSERT_FALSE(home.empty());
    EXPECT_NE(home, fs::path(realHome()));
    EXPECT_TRUE(fs::is_directory(home));
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
        EXPECT_TRUE(isInside(env(name), home)) << name << "=" << env(name);
    }
    EXPECT_EQ(env("QT_QPA_PLATFORM"), "offscreen");
    EXPECT_EQ(env("TZ"), "UTC");
    EXPECT_EQ(env("LC_ALL"), "C.UTF-8");
    const char* ports = std::getenv("QUARN_SERIAL_PORTS");
    ASSERT_NE(ports, nullptr) << "tests must never scan the machine's real serial devices";
    EXPECT_STREQ(ports, "");
    const char* cameras = std::getenv("QUARN_CAMERAS");
    ASSERT_NE(cameras, nullptr) << "tests must never open the machine's real cameras";
    EXPECT_STREQ(cameras, "");
}

TEST(ProcessIsolation, FixtureGivesFreshFoldersAndRemovesThem) {
    const std::string processHome = env("HOME");
    ProbeFixture fixture;
    fixture.setUp();
    const fs::path home = fixture.home();
    EXPECT_EQ(env("HOME"), home.string());
    EXPECT_NE(home.string(), processHome);
    EXPECT_EQ(env("XDG_DATA_HOME"), fixture.dataHome().string());
    // Masking with perms::all drops the special bits, so the check is only on 0700.
    EXPECT_EQ(fs::status(fixture.runtimeDir()).permissions() & fs::perms::all, fs::perms::owner_all);
    std::ofstream(fixture.dataHome() / "note.txt") << "written by a test";
    ASSERT_TRUE(fs::exists(fixture.dataHome() / "note.txt"));

    // After teardown the per-test root is gone and HOME points back at the process-wide folder.
    fixture.tearDown();
    EXPECT_FALSE(fs::exists(home));
    EXPECT_EQ(env("HOME"), processHome);
}

class TwoTestsDoNotShare : public IsolatedTest {};

TEST_F(TwoTestsDoNotShare, FirstLeavesAFile) {
    std::ofstream(home() / "left-behind") << "x";
    EXPECT_TRUE(fs::exists(home() / "left-behind"));
}

TEST_F(TwoTestsDoNotShare, SecondDoesNotSeeIt) {
    EXPECT_FALSE(fs::exists(home() / "left-behind"));
    // Passes in any test order, because each test gets a new home and an empty scratch folder.
    EXPECT_TRUE(fs::is_empty(scratch()));
}
