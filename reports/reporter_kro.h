#pragma once
// One bike measurement page: the Kro record answers its own codes (71000 and up:
// its components, title, notes and geometry, in millimetres with units), the
// report's records the codes below (the program, client, session, site and bike
// frame, as the record itself routes them). Its fit measurements read as the
// Show Values screen shows them, number and unit.

#include "reports/cover_ranges.h"
#include "reports/reporter.h"

namespace quarn {

class ActivityKroData;

class reporter_kro : public reporter {
public:
    // The record is not owned and must outlive the writer.
    reporter_kro(ReportRecords records, const ActivityKroData* record, const KZ::path_parts& templatePath);

    QString textOfParam(int code) override;

private:
    ReportRecords records_;
    const ActivityKroData* record_;
};

}  // namespace quarn
