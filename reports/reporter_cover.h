#pragma once
// The cover page: the client, the session, the studio and the bike frame.

#include "reports/reporter.h"

namespace quarn {

class reporter_cover : public reporter {
public:
    using reporter::reporter;

    QString textOfParam(int code) override;
};

}  // namespace quarn
