#pragma once
// The installed version: the one an installer recorded for the current user,
// or else the project's version that the build recorded.

#include <QString>

namespace quarn::platform {

struct InstalledVersion {
    QString location;  // where the value was looked for
    QString version;
};

InstalledVersion installedVersion();

}  // namespace quarn::platform
