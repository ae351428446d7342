#pragma once
// One snapshot report page: a title and a captioned picture above another. A
// side the fitter left unchosen holds an empty snapshot.

#include "video/snapshot.h"

#include <QString>

namespace quarn {

struct SnapshotPair {
    SnapshotPair(Snapshot top, Snapshot bottom, QString title)
        : title(std::move(title)), top(std::move(top)), bottom(std::move(bottom)) {}

    QString title;
    Snapshot top;
    Snapshot bottom;
};

}  // namespace quarn
