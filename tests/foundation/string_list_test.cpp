/*
 * Tests string_list, a vector of string8. add_lines splits text at CRLF, LF or CR and returns the
 * number of lines added, and a final line end adds no empty line. The list can be built from a
 * null-terminated array, and it supports lookup, clamped insertion and appending.
 */
#include "foundation/string_list.h"

#include <gtest/gtest.h>

namespace {

using KZ::string_list;

TEST(StringList, AddLinesSplitsAtEveryLineEnd) {
    const struct {
        const char* text;
        std::vector<KZ::string8> lines;
    } cases[] = {
        {"a\r\n\r\nb\n", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},  // LF CR: one line end, then an empty line
        {"a\rb", {"a", "b"}},
        {"a", {"a"}},
        {"", {}},
        {"\n", {""}},
    };
    for (const auto& c : cases) {
        string_list list;
        EXPECT_EQ(list.add_lines(c.text), static_cast<int>(c.lines.size()));
        EXPECT_EQ(static_cast<const std::vector<KZ::string8>&>(list), c.lines) << testing::PrintToString(c.text);
    }
}

TEST(StringList, IndexInsertAndAppend) {
    const char* const texts[] = {"a", "b", nullptr};
    string_list list(texts);
    EXPECT_EQ(list.index_of("b"), 1);
    EXPECT_EQ(list.index_of("z"), -1);
    list.insert(1, "x");
    // An index past the end appends, which puts "end" at index 3.
    list.insert(99, "end");
    EXPECT_EQ(list.push_back("last"), 5);
    // The list holds a, x, b, end and last, so appending itself gives 10 entries.
    EXPECT_EQ(list.append(list), 10);  // appending itself doubles it
    EXPECT_EQ(list[1], "x");
    EXPECT_EQ(list[3], "end");
    EXPECT_EQ(list[9], "last");
}

}  // namespace
