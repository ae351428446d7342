// The failure result's text names the operation, the file and the reason.

#include "foundation/failure.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// A default-constructed file_result is a success: ok() and the bool conversion agree, and the text
// is empty.
TEST(FileResult, SuccessHasNoText) {
    const KZ::file_result ok;
    EXPECT_TRUE(ok.ok());
    EXPECT_TRUE(static_cast<bool>(ok));
    EXPECT_TRUE(ok.text().empty());
}

TEST(FileResult, TextNamesOperationFileAndReason) {
    struct Case {
        KZ::file_result result;
        const char* text;
    };
    const Case cases[] = {
        {KZ::file_result::failed("/d/a.kro", "read", "input ends inside \"kroActivity\" at line 7"),
         "Could not read \"/d/a.kro\": input ends inside \"kroActivity\" at line 7"},
        {KZ::file_result::from_errno("/d/b.pose", "write", ENOSPC),
         "Could not write \"/d/b.pose\": No space left on device"},
        {KZ::file_result::failed("/d/c", "copy", ""), "Could not copy \"/d/c\""},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.result.ok()) << c.text;
        EXPECT_EQ(c.result.text(), c.text);
    }
}

}  // namespace
