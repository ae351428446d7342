#pragma once
// Where operators live on disk and the few rules every screen that lists,
// creates or checks operators shares: which files are logins, which one is the
// default profile, the next free file name, who the administrator is, and how an
// operator file is written.

#include "foundation/failure.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace quarn {

class UserOperator;

// The login name of the administrator, compared exactly.
QString administratorLoginName();

// The first operator whose login name is exactly "Admin"; null when there is none.
UserOperator* findAdministrator(const std::vector<UserOperator*>& operators);

// "Admin" in any letter case: a name only the administrator may hold.
bool isAdministratorName(const QString& loginName);

// The operator files of the folder ("*.operator", files only) in name order
// without regard to letter case. Default profiles are not logins and are left out.
QStringList operatorFileNames(const QString& folder);

// The default operator profile: the first file of the folder, in name order
// without regard to letter case, whose name matches "Default_.*_Operator";
// empty when there is none.
QString defaultOperatorProfilePath(const QString& folder);

// "<n>.operator" for the smallest n from 0 whose file does not exist in the folder.
QString firstFreeOperatorFileName(const QString& folder);

// The folder's absolute path, "/" and the name.
QString operatorFilePath(const QString& folder, const QString& fileName);

// Checks the password through the record. When a right password renewed an
// older hash, the operator's file is written again so the renewed hash stays.
bool checkOperatorPassword(UserOperator& op, const QString& password);

// Reads the operator from the file; false when the read failed (the record then
// holds whatever was read, which is never the operator), with the file and the
// reason in `failure` when one is given.
bool readOperatorFile(UserOperator& op, const QString& path, KZ::file_result* failure = nullptr);

// Whether the operator file that failed to read is the administrator's: the first
// file ("0.operator"), or one that named the administrator before it broke off.
bool isAdministratorsFile(const QString& path, const UserOperator& partlyRead);

// Writes the operator to its file, which (as every record file) is readable and
// writable by its owner alone: it holds the password hash. A failure names the
// file and the reason; the old file is then untouched.
KZ::file_result writeOperatorFile(const UserOperator& op);

}  // namespace quarn
