/*
 * Tests textOfParam of reporter_pelk_assessment, which turns a parameter code into report text for
 * a PelkAssessmentRecord. A low code such as 12 gives the program's text, while 20 and 79999 give
 * the unknown-code message. Codes from 80000 give the record's answers passed through textToHtml.
 */
#include "assessment/pelk_assessment.h"
#include "core/records/html_text.h"
#include "reports/reporter_pelk_assessment.h"
#include "tests/reports/writers_fixture.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

// The tests call only textOfParam, so this template name is passed in but never rendered.
const KZ::path_parts noTemplate(KZ::string8("unused.html"));

class PelkWriterTest : public test::WritersTest {};

TEST_F(PelkWriterTest, LowCodesAreTheProgramsAndTheRestBelowTheAssessmentUnknown) {
    PelkAssessmentRecord record;
    reporter_pelk_assessment writer(records(), &record, noTemplate);
    EXPECT_EQ(writer.textOfParam(12), QStringLiteral("program 12"));
    EXPECT_EQ(writer.textOfParam(20),
              QStringLiteral("reporter_pelk_assessment::textOfParam Unknown Parameter code: 20"));
    EXPECT_EQ(writer.textOfParam(79999),
              QStringLiteral("reporter_pelk_assessment::textOfParam Unknown Parameter code: 79999"));
}

// Every answer the fitter typed or chose reaches the page as text, its line
// breaks kept.
TEST_F(PelkWriterTest, AnswersAreShownAsTypedEvenWithMarkupInThem) {
    PelkAssessmentRecord record;
    for (QStringList& page : record.values) {
        // Every answer holds the typed markup followed by a line break.
        for (QString& value : page) value = test::typedMarkup + QStringLiteral("\n");
    }
    reporter_pelk_assessment writer(records(), &record, noTemplate);
    int shown = 0;
    // Each code from 80000 to 81999 must give the record's own text through textToHtml and must
    // contain no <i> tag.
    for (int code = 80000; code < 82000; ++code) {
        const QString text = writer.textOfParam(code);
        EXPECT_EQ(text, textToHtml(record.textOfParam(code))) << code;
        EXPECT_FALSE(text.contains(QStringLiteral("<i>"))) << code;
        // Counts the codes whose text shows the escaped markup followed by <br>, the kept line
        // break.
        if (text.contains(test::shownMarkup + QStringLiteral("<br>"))) ++shown;
    }
    EXPECT_GT(shown, 20);  // the pages' answers, not only unknown codes
}

}  // namespace
}  // namespace quarn
