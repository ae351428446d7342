/*
 * Checks readMergeList against a table of list texts. Each case gives the text, the paths it must
 * yield in order, or a piece of the error it must report when the list is refused. The cases cover
 * CR LF and empty lines, a missing last line end, a leading byte order mark, semicolons, UTF-8 and
 * a lone CR inside paths, lines whose page or mode field differs, extra or missing fields, and a
 * list with no file.
 */
#include "tools/merge_list.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace quarn::tools {
namespace {

struct ListCase {
    const char* name;
    std::string text;
    std::vector<std::string> paths;  // empty: the list is refused
    // Read only when paths is empty: a substring the error must contain, so the wording around it
    // may change.
    std::string errorPart;
};

// Makes a failing case print by its name instead of Google Test's byte dump of the struct.
void PrintTo(const ListCase& listCase, std::ostream* out) {
    *out << listCase.name;
}

class MergeListReading : public ::testing::TestWithParam<ListCase> {};

TEST_P(MergeListReading, GivesThePathsInOrderOrTheFirstBadLine) {
    const ListCase& c = GetParam();
    const MergeList list = readMergeList(c.text);
    EXPECT_EQ(list.paths, c.paths);
    if (c.paths.empty())
        EXPECT_NE(list.error.find(c.errorPart), std::string::npos) << list.error;
    else
        EXPECT_EQ(list.error, "");
}

// The last lambda turns each case's name into its test name, so every name must be a distinct
// identifier.
INSTANTIATE_TEST_SUITE_P(
    Lines, MergeListReading,
    ::testing::Values(
        ListCase{"CrLfAndEmptyLines", "/a.pdf;all;include\r\n\r\n\n/b.pdf;all;include\r\n", {"/a.pdf", "/b.pdf"}, ""},
        ListCase{"LastLineWithoutLineEnd", "/a.pdf;all;include\n/b.pdf;all;include", {"/a.pdf", "/b.pdf"}, ""},
        ListCase{"SemicolonsInThePath", "/x;y/a;b.pdf;all;include\n", {"/x;y/a;b.pdf"}, ""},
        ListCase{"ByteOrderMarkFirst", "\xEF\xBB\xBF/a.pdf;all;include\n", {"/a.pdf"}, ""},
        ListCase{"Utf8Names", "/café.pdf;all;include\n/Łódź.pdf;all;include\n", {"/café.pdf", "/Łódź.pdf"}, ""},
        ListCase{"LoneCrKeptInPath", "/a\r.pdf;all;include\n", {"/a\r.pdf"}, ""},
        ListCase{"OtherPages", "/a.pdf;all;include\n/b.pdf;1-3;include\n", {}, "line 2 is not"},
        ListCase{"OtherMode", "/a.pdf;all;exclude\n", {}, "line 1 is not"},
        ListCase{"ModeOnly", "/a.pdf;include\n", {}, "line 1 is not"},
        ListCase{"NoPath", ";all;include\n", {}, "line 1 is not"},
        ListCase{"TrailingField", "/a.pdf;all;include;\n", {}, "line 1 is not"},
        ListCase{"NulInPath", std::string("/a\0b.pdf;all;include\n", 21), {}, "line 1 is not"},
        ListCase{"EmptyList", "\r\n\n", {}, "names no PDF file"}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quarn::tools
