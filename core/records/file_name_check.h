#pragma once
// The one check for every name a person types that becomes a file or folder
// (a client's e-mail, a bike frame's composed name, session and activity
// titles, snapshot captions), and the folder helpers built on it. A name that
// passes can be joined to its parent folder without leaving it.

#include "foundation/atomic_file.h"
#include "foundation/failure.h"

#include <QString>

namespace KZ {
class serializable_base;
}

namespace quarn {

// Why a name can't become a file or folder name.
enum class FileNameProblem {
    None,
    Empty,
    DotName,             // "." or ".."
    ForbiddenCharacter,  // one of / \ : * ? " < > |
    ControlCharacter,
    OuterBlank,  // a leading or trailing blank
    LeadingDot,  // a hidden name, which folder listings would pass over
    TooLong,     // more bytes than a file name may hold
};

// The most bytes (UTF-8) of one file or folder name.
constexpr int kMaxFileNameBytes = 255;
// The most bytes of the whole name, ending included, of a file written
// through a temporary beside it (a record file, a report): the temporary's
// name is longer still.
constexpr int kMaxRecordFileNameBytes = kMaxFileNameBytes - static_cast<int>(KZ::temporary_name_extra_bytes);

FileNameProblem fileNameProblem(const QString& name);
inline bool isValidFileName(const QString& name) {
    return fileNameProblem(name) == FileNameProblem::None;
}

// The characters no file or folder name may hold, each after a blank and with
// a blank at the end, as the refusal message lists them.
QString forbiddenFileNameCharacters();

// The absolute, clean path of `name` inside `parentFolder`; empty when the name
// fails the check, the parent is empty, or the joined path would not lie
// directly inside the parent.
QString childPath(const QString& parentFolder, const QString& name);

// True when `parentFolder` holds a sub-folder whose name equals `name` in any
// letter case, other than the folder at `ownFolder` (compared exactly; empty
// excepts nothing). An empty parent holds nothing.
bool siblingFolderExists(const QString& parentFolder, const QString& name, const QString& ownFolder = QString());

// The folder of a record file, as an absolute path without a trailing "/";
// empty for a record without a file.
QString folderOfFile(const QString& filePath);

// Makes `folder` with its missing parents, each open to its owner alone, since
// client data is personal. A failure ("create" of the folder, with the system's
// reason) is logged after `who`.
KZ::file_result makeRecordFolder(const QString& folder, const char* who);

// Writes `record` as `fileName` in `folder` (its file name set to that path). A
// folder that is missing, or a name that can't lie in it, is a failure to
// write `fileName`.
KZ::file_result writeRecordInFolder(KZ::serializable_base& record, const QString& folder, const QString& fileName);

// Makes `folder` (as makeRecordFolder) and writes a new record as `fileName`
// in it. A failure to make the folder is logged after `who` and is the result.
// When the write fails, the folder is removed again if this call made it and
// it is still empty, so a retry is not refused as a duplicate.
KZ::file_result writeRecordInNewFolder(KZ::serializable_base& record, const QString& folder, const QString& fileName,
                                       const char* who);

// Writes `edited`, a copy of a stored record holding its new fields, as
// `fileName` in `newFolder`, after moving the record's present folder there
// when the two paths differ (with all it holds). When the move or the write
// fails, the folder is moved back and the stored record stays as it was; the
// result names the folder that did not move, or the file that was not written.
KZ::file_result writeRecordInMovedFolder(KZ::serializable_base& edited, const QString& presentFolder,
                                         const QString& newFolder, const QString& fileName);

}  // namespace quarn
