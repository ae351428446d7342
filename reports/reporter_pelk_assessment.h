#pragma once
// The physical assessment page of a current-format assessment ("pelk.assessment"):
// the answers of its pages from code 80000 on and the program's codes below 20.

#include "reports/cover_ranges.h"
#include "reports/reporter.h"

namespace quarn {

class PelkAssessmentRecord;

class reporter_pelk_assessment : public reporter {
public:
    // The record is not owned and must outlive the writer.
    reporter_pelk_assessment(ReportRecords records, const PelkAssessmentRecord* record,
                             const KZ::path_parts& templatePath);

    QString textOfParam(int code) override;

private:
    ReportRecords records_;
    const PelkAssessmentRecord* record_;
};

}  // namespace quarn
