#pragma once
// The cover page: the client, the session, the studio and the bike frame.

#include "reports/cover_ranges.h"
#include "reports/reporter.h"

namespace quarn {

class reporter_cover : public reporter {
public:
    reporter_cover(ReportRecords records, const KZ::path_parts& templatePath);

    QString textOfParam(int code) override;

private:
    ReportRecords records_;
};

}  // namespace quarn
