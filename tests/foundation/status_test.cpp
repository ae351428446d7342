/*
 * Tests status values, which pack a flag nibble above a twelve-bit code. Printing names only the
 * first flag that applies, okay before ended and warning before failure. is_okay tests the okay
 * bit alone, whatever other flags are set.
 */
#include "foundation/status.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(Status, PrintsTheFirstBitThatApplies) {
    const struct {
        std::uint16_t value;
        const char* printed;
    } cases[] = {
        {0x1000, "[okay]"},      {0x2000, "[ended]"},        {0x4001, "[warning 1]"}, {0x8006, "[failure 6]"},
        {0x0000, "[pending]"},   {0xF00A, "[okay]"},         {0x3000, "[okay]"},      {0xC005, "[warning 5]"},
        {0x8000, "[failure 0]"}, {0x8FFF, "[failure 4095]"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        out << KZ::status(c.value);
        EXPECT_EQ(out.str(), c.printed) << std::hex << c.value;
    }
}

TEST(Status, SuccessIsTheOkayBitAlone) {
    EXPECT_TRUE(KZ::status(0x1003).is_okay());
    EXPECT_TRUE(KZ::status(0xF00A).is_okay());
    EXPECT_FALSE(KZ::status(0x8000).is_okay());
    EXPECT_FALSE(KZ::status(0x2000).is_okay());
    EXPECT_EQ(KZ::status(0x8007).code(), 7);
    // Or-ing a code into status_failure puts it in the low bits, so 9 gives 0x8009.
    const KZ::status failure = KZ::status_failure | 9;
    EXPECT_EQ(failure, 0x8009);
}

}  // namespace
