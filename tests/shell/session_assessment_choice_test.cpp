/*
 * Checks which assessment page becomes the first session tab. A pelk.assessment file in the
 * session folder, matched regardless of case, selects the page named "current"; without it an
 * info.assessment file selects "legacy"; with neither, the operator's tarvelFitter flag decides,
 * "current" when set and "legacy" when not. Names that merely contain the word do not count.
 */
#include "tests/shell/session_tabs_test.h"

#include "shell/active_session_widget.h"
#include "shell/session_tab_widget.h"

namespace quarn::test {
namespace {

using AssessmentChoiceTest = SessionTabsTest;

TEST_F(AssessmentChoiceTest, TheSessionsFileDecidesThenTheFittersMethod) {
    const struct {
        std::vector<std::string> files;
        bool tarvelFitter;
        const char* page;
    } cases[] = {
        {{"pelk.assessment", "info.assessment"}, false, "current"},
        {{"pelk.assessment"}, false, "current"},
        {{"info.assessment"}, true, "legacy"},
        {{"PELK.Assessment"}, false, "current"},  // copied from a system that ignores case
        {{}, true, "current"},
        {{}, false, "legacy"},
        {{"pelk.assessment.bak", "assessment"}, false, "legacy"},
    };
    useTestPages();
    for (const auto& c : cases) {
        // Each case starts from an empty folder so no file from an earlier case takes part.
        std::filesystem::remove_all(sessionFolder);
        std::filesystem::create_directories(sessionFolder);
        std::string trace;
        for (const std::string& file : c.files) {
            touch(file);
            trace += file + " ";
        }
        SCOPED_TRACE(trace + (c.tarvelFitter ? "fitter" : ""));
        fitter.tarvelFitter = c.tarvelFitter;

        ActiveSessionWidget active(makers);
        active.slotActiveSessionAvailable();
        SessionTabWidget* tabs = active.sessionTabWidget();
        // Five tabs are built whichever assessment page is chosen, and the chosen page expands
        // both ways.
        ASSERT_EQ(tabs->count(), 5);
        EXPECT_EQ(tabs->widget(0)->objectName(), c.page);
        EXPECT_EQ(tabs->widget(0)->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        EXPECT_EQ(tabs->widget(0)->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    }
}

TEST_F(AssessmentChoiceTest, WithoutSessionOrOperatorTheLegacyPageIsUsed) {
    useTestPages();
    touch("pelk.assessment");
    GlobalData::instance()->activeSession = nullptr;
    GlobalData::instance()->currentOperator = nullptr;
    ActiveSessionWidget active(makers);
    active.slotActiveSessionAvailable();
    EXPECT_EQ(active.sessionTabWidget()->widget(0)->objectName(), "legacy");
}

}  // namespace
}  // namespace quarn::test
