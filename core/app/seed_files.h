#pragma once
// The installation's seed files: what a fresh user's application-data folder
// starts with (the first operator, default profiles, report templates...).

#include <QString>

namespace quarn {

// The installed seed folder beside the program (../share/quarn/seed in an
// installation, share/quarn/seed in a build tree); empty when there is none.
QString installedSeedFolder();

struct SeedResult {
    int copied = 0;
    int failed = 0;
};

// Copies every file below `seedFolder` that is missing below `appDataFolder`,
// keeping subfolders. A file that exists is never overwritten. A missing seed
// folder copies nothing.
SeedResult copySeedFiles(const QString& seedFolder, const QString& appDataFolder);

}  // namespace quarn
