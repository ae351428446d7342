#pragma once
// Where the program keeps its files on this system.

#include <QString>

namespace quarn::platform {

// The per-user data folder that stands for the shared application-data folder
// ($XDG_DATA_HOME, by default ~/.local/share), without a trailing "/".
// Empty when it can't be found.
QString commonAppDataFolder();

// The root of all client folders: $HOME/Quarn_Data_V7/ (with the trailing "/").
QString dataRootFolder();

// The tracked-body description files: $XDG_DATA_HOME/Morvane/Norvale/pods/.
QString podFolder();

// Creates every missing folder of `path` with access for the owner only.
// True when the folder exists afterwards; when a folder could not be made,
// errno holds the reason.
bool makePrivateFolder(const QString& path);

// The folder of the running program's binary, without a trailing "/".
QString programFolder();

}  // namespace quarn::platform
