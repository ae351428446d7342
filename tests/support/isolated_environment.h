#pragma once
// Keeps every test away from the real home and data folders.
//
// The test mains call isolateProcess() before anything else runs, so even a test
// without the fixture sees a temporary HOME and XDG_* folders, the offscreen Qt
// platform, TZ=UTC and LC_ALL=C.UTF-8. IsolatedTest gives each test a fresh set
// of folders of its own and removes them afterwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace quarn::test {

// Points HOME, XDG_DATA_HOME, XDG_CONFIG_HOME and XDG_RUNTIME_DIR at new folders
// below a temporary root that is removed when the process exits normally.
void isolateProcess();

// The folders of one isolation: home, data, config and runtime below one root.
struct IsolatedFolders {
    std::filesystem::path root;
    std::filesystem::path home;
    std::filesystem::path dataHome;
    std::filesystem::path configHome;
    std::filesystem::path runtimeDir;
};

// Makes a new set of folders below `parent` and points the environment at them.
IsolatedFolders makeIsolatedFolders(const std::filesystem::path& parent);

class IsolatedTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const std::filesystem::path& home() const { return folders_.home; }
    const std::filesystem::path& dataHome() const { return folders_.dataHome; }
    const std::filesystem::path& configHome() const { return folders_.configHome; }
    const std::filesystem::path& runtimeDir() const { return folders_.runtimeDir; }
    // A scratch folder of this test, inside its root.
    std::filesystem::path scratch() const { return folders_.root / "scratch"; }

private:
    IsolatedFolders folders_;
    IsolatedFolders previous_;
};

}  // namespace quarn::test
