// The merger's temporary report files: the name it makes, and the leftovers a
// clean-up may remove without touching anything else.
#include "foundation/merge_temporary.h"

#include <gtest/gtest.h>

namespace {

TEST(MergeTemporary, TheTemplateIsHiddenBesideItsTarget) {
    EXPECT_EQ(KZ::merge_temporary_template("/home/kim/Ann report.pdf"), "/home/kim/.Ann report.pdf.XXXXXX");
    EXPECT_EQ(KZ::merge_temporary_template("report.pdf"), "./.report.pdf.XXXXXX");
}

TEST(MergeTemporary, TellsALeftoverOfAnyReportFromOtherFiles) {
    const struct {
        const char* name;
        bool leftover;
    } cases[] = {
        {".Ann report.pdf.Ab12Cd", true},
        {".x.PDF.zzzzzz", true},  // a name the fitter typed in capitals
        {".Report.pdf.a.b.c.pdf.000000", true},
        {"Report.pdf.Ab12Cd", false},    // not hidden
        {".Report.pdf", false},          // no unique part
        {".Report.pdf.Ab12C", false},    // one short
        {".Report.pdf.Ab12Cde", false},  // one over
        {".Report.pdf.Ab-2Cd", false},   // mkstemp uses letters and digits only
        {".Report.txt.Ab12Cd", false},
        {"..pdf.Ab12Cd", false},  // no report name
        {".pdf.Ab12Cd", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(KZ::is_merge_leftover(c.name), c.leftover) << c.name;
    // What the merger makes is what the clean-up finds.
    std::string made = KZ::merge_temporary_template("/out/Report.pdf");
    made.replace(made.size() - 6, 6, "q9Z0aB");
    EXPECT_TRUE(KZ::is_merge_leftover(made.substr(made.rfind('/') + 1)));
}

}  // namespace
