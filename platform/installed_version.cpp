#include "platform/installed_version.h"

#include <QSettings>

namespace quarn::platform {

InstalledVersion installedVersion() {
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Morvane LLC"),
                             QStringLiteral("Quarnsuite"));
    return {settings.fileName(), settings.value(QStringLiteral("Version")).toString()};
}

}  // namespace quarn::platform
