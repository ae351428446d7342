/*
 * Reads the version an installer stored in the current user's native settings, or the build's
 * version when none is stored.
 */
#include "platform/installed_version.h"

#include "quarn_version.h"

#include <QSettings>

namespace quarn::platform {

InstalledVersion installedVersion() {
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Morvane LLC"),
                             QStringLiteral("Quarnsuite"));
    QString version = settings.value(QStringLiteral("Version")).toString();
    if (version.isEmpty()) version = QStringLiteral(QUARN_PROJECT_VERSION);
    // The settings file's name is returned even when the version came from the build.
    return {settings.fileName(), version};
}

}  // namespace quarn::platform
