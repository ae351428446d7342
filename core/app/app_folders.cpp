#include "core/app/app_folders.h"

#include "platform/folders.h"

namespace quarn {

AppFolders appFoldersIn(const QString& common) {
    if (common.isEmpty()) return {};
    // The subfolder texts start with "/", so the common folder joins them without
    // its own trailing "/" and no path holds "//".
    return {common + QLatin1Char('/'), common + appDataSubfolder, common + reportTemplatesSubfolder,
            common + reportResourcesSubfolder};
}

AppFolders appFolders() {
    return appFoldersIn(platform::commonAppDataFolder());
}

}  // namespace quarn
