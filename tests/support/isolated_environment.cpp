/*
 * Builds temporary home, data, config and runtime folders and points the environment at them.
 * isolateProcess makes a process-wide set, kept in g_process and removed at exit.
 * IsolatedTest::SetUp makes and exports a set for each test; TearDown deletes it and exports the
 * g_process set again, so isolateProcess has to run before any fixture.
 */
#include "tests/support/isolated_environment.h"

#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace quarn::test {
namespace {

// The set that TearDown goes back to; it stays default-constructed until isolateProcess fills it.
IsolatedFolders g_process;

fs::path makeTempRoot() {
    const char* tmp = std::getenv("TMPDIR");
    // mkdtemp rewrites the trailing XXXXXX in place: with TMPDIR unset or empty,
    // /tmp/quarn-test-XXXXXX becomes something like /tmp/quarn-test-a1B2c3.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/quarn-test-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot create a temporary folder for the test");
    }
    return pattern;
}

void exportFolders(const IsolatedFolders& f) {
    setenv("HOME", f.home.c_str(), 1);
    setenv("XDG_DATA_HOME", f.dataHome.c_str(), 1);
    setenv("XDG_CONFIG_HOME", f.configHome.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", f.runtimeDir.c_str(), 1);
}

void removeProcessRoot() {
    std::error_code ec;
    fs::remove_all(g_process.root, ec);
}

}  // namespace

IsolatedFolders makeIsolatedFolders(const fs::path& parent) {
    IsolatedFolders f;
    f.root = parent;
    f.home = parent / "home";
    f.dataHome = parent / "home/.local/share";
    f.configHome = parent / "home/.config";
    f.runtimeDir = parent / "runtime";
    // Creating dataHome and configHome also creates home. Scratch is made here but is reached only
    // through IsolatedTest::scratch.
    for (const auto& dir : {f.dataHome, f.configHome, f.runtimeDir, parent / "scratch"}) {
        fs::create_directories(dir);
    }
    fs::permissions(f.runtimeDir, fs::perms::owner_all, fs::perm_options::replace);
    exportFolders(f);
    return f;
}

void isolateProcess() {
    g_process = makeIsolatedFolders(makeTempRoot());
    std::atexit(removeProcessRoot);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("TZ", "UTC", 1);
    // tzset makes the C library read TZ again now, instead of keeping the zone it read earlier.
    tzset();
    setenv("LC_ALL", "C.UTF-8", 1);
    // No test reaches a real serial device unless it names its own pseudo-terminals.
    setenv("QUARN_SERIAL_PORTS", "", 1);
    // Nor a real camera: a test that needs one lists synthetic cameras.
    setenv("QUARN_CAMERAS", "", 1);
}

void IsolatedTest::SetUp() {
    previous_ = g_process;
    folders_ = makeIsolatedFolders(makeTempRoot());
}

void IsolatedTest::TearDown() {
    std::error_code ec;
    fs::remove_all(folders_.root, ec);
    exportFolders(previous_);
}

}  // namespace quarn::test
