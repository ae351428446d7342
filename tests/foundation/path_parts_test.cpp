/*
 * Checks how a path splits into prefix, directory, base name and extension, and that full_path
 * joins the parts back into the input. The cases set the rules: a drive or a leading double slash
 * is the prefix, the directory keeps its last separator, the extension starts at the last dot of
 * the final name, and a name that starts with a dot and has no other is all extension.
 */
#include "foundation/path_parts.h"

#include <gtest/gtest.h>

namespace {

TEST(PathParts, SplitsIntoFourParts) {
    const struct {
        const char* path;
        const char* prefix;
        const char* directory;
        const char* base_name;
        const char* extension;
    } cases[] = {
        {"C:\\data\\a.b.txt", "C:", "\\data\\", "a.b", ".txt"},
        {"//server/share/file", "//", "server/share/", "file", ""},
        {".profile", "", "", "", ".profile"},
        {"/home/fit/info.client", "", "/home/fit/", "info", ".client"},
        {"dir.d/file", "", "dir.d/", "file", ""},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        const KZ::path_parts parts(c.path);
        EXPECT_EQ(parts.prefix, c.prefix) << c.path;
        EXPECT_EQ(parts.directory, c.directory) << c.path;
        EXPECT_EQ(parts.base_name, c.base_name) << c.path;
        EXPECT_EQ(parts.extension, c.extension) << c.path;
        EXPECT_EQ(parts.full_path(), c.path);
    }
}

TEST(PathParts, MissingPartsComeFromTheDefaults) {
    KZ::path_parts defaults;
    defaults.prefix = "p";
    defaults.directory = "d/";
    defaults.base_name = "n";
    defaults.extension = ".e";
    const KZ::path_parts parts("file", defaults);
    EXPECT_EQ(parts.prefix, "p");
    EXPECT_EQ(parts.directory, "d/");
    EXPECT_EQ(parts.base_name, "file");
    EXPECT_EQ(parts.extension, ".e");
    EXPECT_EQ(parts.full_path(), "pd/file.e");

    KZ::path_parts self = defaults;
    // An object used as its own defaults still keeps its prefix and directory, while x.y replaces
    // the base name and extension.
    self.split("x.y", self);  // its own defaults
    EXPECT_EQ(self.full_path(), "pd/x.y");
}

}  // namespace
