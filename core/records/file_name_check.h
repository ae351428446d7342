#pragma once
// The one check for every name a person types that becomes a file or folder
// (a client's e-mail, a bike frame's composed name, session and activity
// titles, snapshot captions), and the folder helpers built on it. A name that
// passes can be joined to its parent folder without leaving it.

#include <QString>

namespace quarn {

// Why a name can't become a file or folder name.
enum class FileNameProblem {
    None,
    Empty,
    DotName,               // "." or ".."
    ForbiddenCharacter,    // one of / \ : * ? " < > |
    ControlCharacter,
    OuterBlank,            // a leading or trailing blank
};

FileNameProblem fileNameProblem(const QString& name);
inline bool isValidFileName(const QString& name) { return fileNameProblem(name) == FileNameProblem::None; }

// The characters no file or folder name may hold, each after a blank and with
// a blank at the end, as the refusal message lists them.
QString forbiddenFileNameCharacters();

// The absolute, clean path of `name` inside `parentFolder`; empty when the name
// fails the check or the joined path would not lie directly inside the parent.
QString childPath(const QString& parentFolder, const QString& name);

// True when `parentFolder` holds a sub-folder whose name equals `name` in any
// letter case, other than the folder at `ownFolder` (compared exactly; empty
// excepts nothing).
bool siblingFolderExists(const QString& parentFolder, const QString& name, const QString& ownFolder = QString());

// The folder of a record file, as an absolute path without a trailing "/".
QString folderOfFile(const QString& filePath);

}  // namespace quarn
