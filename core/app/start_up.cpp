/*
 * Runs start-up in two stages. claimSingleInstance takes the per-user lock. startCore then
 * installs the log handler and the read and write failure hooks, builds GlobalData, clears
 * leftover writes, copies the seed files and applies style, settings and fonts. The hooks come
 * before GlobalData so that its constructor's messages already reach the log.
 */
#include "core/app/start_up.h"

#include "core/app/app_folders.h"
#include "core/app/display_profile.h"
#include "core/app/global_data.h"
#include "core/app/leftover_files.h"
#include "core/app/message_log.h"
#include "core/app/read_error_log.h"
#include "core/app/seed_files.h"
#include "core/app/write_failure_log.h"
#include "core/records/site.h"
#include "platform/folders.h"
#include "platform/parallel_work.h"
#include "platform/gui/accessibility_guard.h"
#include "platform/gui/app_style.h"
#include "platform/gui/control_names.h"
#include "platform/gui/keyboard_walk.h"
#include "platform/gui/message_box.h"
#include "platform/single_instance.h"

#include <QApplication>
#include <QDebug>
#include <QFile>

namespace quarn {

bool claimSingleInstance(platform::SingleInstanceLock& lock) {
    const QString folder = appFolders().appDataFolder;
    // The folder is made first because the lock file lives in it; if it can't be made, acquire is
    // skipped and the same message is shown.
    if (platform::makePrivateFolder(folder) && lock.acquire(platform::instanceLockPath(folder))) return true;
    platform::showPlainMessage(QApplication::translate("main", "Quarn is already running."));
    return false;
}

void startCore(QApplication& app) {
    platform::shareMemoryPoolsAmongCores();
    qInstallMessageHandler(logMessageHandler);
    installReadErrorLog();
    installWriteFailureLog();
    GlobalData* data = GlobalData::instance();
    // The data root's leftovers go in the walk that finds its clients, so its many
    // folders are listed once.
    removeLeftoverTemporaryFiles(data->appDataFolder);

    // Seeding comes after the leftover removal, so temporaries from a cut-short earlier copy are
    // gone before the missing files are copied again.
    const SeedResult seeded = copySeedFiles(installedSeedFolder(), data->appDataFolder);
    if (seeded.copied > 0 || seeded.failed > 0) {
        qDebug() << "Seed files copied:" << seeded.copied << "failed:" << seeded.failed;
    }

    const DisplayProfile* profile = DisplayProfile::instance();
    platform::applyStyle(app, QStringLiteral("windowsvista"));
    platform::guardAccessibilityBridge();
    platform::hearChoosersByTheirNames();
    platform::installKeyboardRules(app);
    site::instance().load();  // a missing or unreadable file leaves the defaults

    if (!platform::loadFontAs(QStringLiteral(":/Fonts/Eurosti.ttf"), QStringLiteral("Eurostile"))) {
        qDebug() << "Error loading Eurosti.ttf";
    }

    QFile styleSheet(QStringLiteral(":/QSS/style.qss"));
    // An unreadable sheet sets an empty one.
    app.setStyleSheet(styleSheet.open(QIODevice::ReadOnly) ? QString::fromUtf8(styleSheet.readAll()) : QString());
    styleSheet.close();

    // Applied after the style sheet, from the profile fetched above.
    QApplication::setFont(profile->fontNormal);
}

}  // namespace quarn
