#pragma once
// One bike measurement page: every code goes to its Kro record, which answers
// all ranges itself (its geometry and components, and the client, session, site
// and bike frame through them), in millimetres with units. Its fit measurements
// read as the Show Values screen shows them, number and unit.

#include "reports/reporter.h"

namespace quarn {

class ActivityKroData;

class reporter_kro : public reporter {
public:
    // The record is not owned and must outlive the writer.
    reporter_kro(const ActivityKroData* record, const KZ::path_parts& templatePath);

    QString textOfParam(int code) override;

private:
    const ActivityKroData* record_;
};

}  // namespace quarn
