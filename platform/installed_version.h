#pragma once
// The version that the install step recorded for the current user.

#include <QString>

namespace quarn::platform {

struct InstalledVersion {
    QString location;  // where the value was looked for
    QString version;   // empty when no version is recorded
};

InstalledVersion installedVersion();

}  // namespace quarn::platform
