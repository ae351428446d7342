/*
 * Fills the assessment page's parameters by code range. Codes from 80000 up come from the
 * assessment record, turned into HTML with their line breaks kept. Codes from 20 up to 79999 give
 * the escaped unknown-code text. Lower codes go to the shared cover ranges.
 */
#include "reports/reporter_pelk_assessment.h"

#include "assessment/pelk_assessment.h"
#include "core/records/html_text.h"
#include "core/records/record_io.h"
#include "reports/cover_ranges.h"

namespace quarn {

namespace {

constexpr unsigned firstAssessmentCode = 80000;
constexpr unsigned firstUnknownCode = 20;

const char* const askedBy = "reporter_pelk_assessment::textOfParam";

}  // namespace

reporter_pelk_assessment::reporter_pelk_assessment(ReportRecords records, const PelkAssessmentRecord* record,
                                                   const KZ::path_parts& templatePath)
    : reporter(templatePath), records_(std::move(records)), record_(record) {}

QString reporter_pelk_assessment::textOfParam(int code) {
    const auto u = static_cast<unsigned>(code);
    // The fitter's answers are plain text; the page keeps their line breaks.
    if (u >= firstAssessmentCode) return textToHtml(record_->textOfParam(code));
    // askedBy names this method in the unknown-code text, so the text shows which writer met the
    // code.
    if (u >= firstUnknownCode) return htmlSafe(unknownCodeText(askedBy, code));
    return coverRangeText(records_, code, askedBy);
}

}  // namespace quarn
