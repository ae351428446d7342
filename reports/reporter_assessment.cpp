/*
 * Answers the assessment page's codes: exercise slots from 80000 up, the record's goals, injuries
 * and notes as HTML, cover codes below 100, and the client for the rest.
 */
#include "reports/reporter_assessment.h"

#include "assessment/assessment_activity_data.h"
#include "core/records/html_text.h"
#include "core/records/record_io.h"
#include "core/records/user_client.h"
#include "reports/cover_ranges.h"

namespace quarn {

namespace {

constexpr unsigned firstExerciseCode = 80000;
constexpr int goalsCode = 121;
constexpr int injuriesCode = 122;
constexpr int notesCode = 125;

const char* const askedBy = "reporter_assessment::textOfParam";

}  // namespace

reporter_assessment::reporter_assessment(ReportRecords records, const AssessmentActivityData* record,
                                         const KZ::path_parts& templatePath)
    : reporter(templatePath), records_(std::move(records)), record_(record) {}

QString reporter_assessment::textOfParam(int code) {
    // A negative code wraps to a large unsigned value, lands past the last exercise and gets the
    // comment opener.
    const auto u = static_cast<unsigned>(code);
    if (u >= firstExerciseCode) {
        // Code 80002 gives index 2, the third exercise.
        const std::size_t i = u - firstExerciseCode;
        // Past the last exercise the template's further exercise slots are hidden
        // in a comment.
        return i < record_->exercises.size() ? record_->exercises[i]->toHtml() : QStringLiteral("<!--");
    }
    if (code == notesCode) return textToHtml(record_->notesMain);
    if (code == goalsCode) return textToHtml(record_->goals);
    if (code == injuriesCode) return textToHtml(record_->injuries);
    // Codes 0 to 99 are the cover's, as on the cover page.
    if (u < 100u) return coverRangeText(records_, code, askedBy);
    // This page asks the client for everything else, 300 to 79999 too.
    if (records_.client == nullptr) return htmlSafe(unknownCodeText(askedBy, code));
    return htmlSafe(records_.client->textOfParam(code));
}

}  // namespace quarn
