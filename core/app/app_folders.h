#pragma once
// The program's folders, all derived from the common application-data folder.

#include <QString>

namespace quarn {

struct AppFolders {
    QString commonAppDataFolder;    // the common folder followed by "/"
    QString appDataFolder;          // .../Morvane/Quarn/
    QString reportTemplatesFolder;  // .../Morvane/Quarn/Resources/ReportTemplates/
    QString reportResourcesFolder;  // .../Morvane/Quarn/Resources/ReportResources/
};

inline const QString appDataSubfolder = QStringLiteral("/Morvane/Quarn/");
inline const QString reportTemplatesSubfolder = QStringLiteral("/Morvane/Quarn/Resources/ReportTemplates/");
inline const QString reportResourcesSubfolder = QStringLiteral("/Morvane/Quarn/Resources/ReportResources/");

// `common` is the folder without a trailing "/"; an empty one gives empty folders.
AppFolders appFoldersIn(const QString& common);

// The folders of this user, as the platform finds them.
AppFolders appFolders();

}  // namespace quarn
