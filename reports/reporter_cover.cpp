#include "reports/reporter_cover.h"

#include "reports/cover_ranges.h"

namespace quarn {

QString reporter_cover::textOfParam(int code) {
    return coverRangeText(code, "reporter_cover::textOfParam");
}

}  // namespace quarn
