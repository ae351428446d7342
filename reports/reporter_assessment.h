#pragma once
// The physical assessment page of a legacy assessment ("info.assessment"): one
// block of HTML per top-level exercise from code 80000 on, the assessment's
// goals, injuries and notes, and the client's texts.

#include "reports/cover_ranges.h"
#include "reports/reporter.h"

namespace quarn {

class AssessmentActivityData;

class reporter_assessment : public reporter {
public:
    // The record is not owned and must outlive the writer.
    reporter_assessment(ReportRecords records, const AssessmentActivityData* record,
                        const KZ::path_parts& templatePath);

    QString textOfParam(int code) override;

private:
    ReportRecords records_;
    const AssessmentActivityData* record_;
};

}  // namespace quarn
