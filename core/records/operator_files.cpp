/*
 * Applies the operator folder's naming rules: logins are "*.operator" files other than default
 * profiles, a new login takes the first unused number, and the administrator is known by login
 * name or by the file "0.operator". Reading, writing and password checks go through the
 * UserOperator record.
 */
#include "core/records/operator_files.h"

#include "core/records/record_io.h"
#include "core/records/user_operator.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace quarn {
namespace {

const QRegularExpression& defaultProfilePattern() {
    // The pattern is not anchored, so any name containing it matches, for example
    // "Default_Fit_Operator.operator".
    static const QRegularExpression pattern(QStringLiteral("Default_.*_Operator"));
    return pattern;
}

bool isDefaultProfileName(const QString& fileName) {
    return defaultProfilePattern().match(fileName).hasMatch();
}

QStringList fileNamesByName(const QString& folder, const QStringList& nameFilters) {
    // An empty folder lists nothing rather than the working directory that QDir would take for it.
    if (folder.isEmpty()) return {};
    return QDir(folder).entryList(nameFilters, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
}

}  // namespace

QString administratorLoginName() {
    return QStringLiteral("Admin");
}

UserOperator* findAdministrator(const std::vector<UserOperator*>& operators) {
    for (UserOperator* op : operators) {
        if (op && op->email == administratorLoginName()) return op;
    }
    return nullptr;
}

bool isAdministratorName(const QString& loginName) {
    return loginName.compare(administratorLoginName(), Qt::CaseInsensitive) == 0;
}

QStringList operatorFileNames(const QString& folder) {
    QStringList names = fileNamesByName(folder, {QStringLiteral("*.operator")});
    names.erase(std::remove_if(names.begin(), names.end(), isDefaultProfileName), names.end());
    return names;
}

QString defaultOperatorProfilePath(const QString& folder) {
    // An empty filter list lists every file, so a default profile is found whatever its ending.
    for (const QString& name : fileNamesByName(folder, {})) {
        if (isDefaultProfileName(name)) return operatorFilePath(folder, name);
    }
    return {};
}

QString firstFreeOperatorFileName(const QString& folder) {
    const QDir dir(folder);
    // Counts up until a name is free, so the loop only ends with a result, and gaps are reused:
    // with 0 and 2 taken, "1.operator" is given.
    for (qint64 n = 0;; ++n) {
        const QString name = QString::number(n) + QStringLiteral(".operator");
        // A folder or a dangling link of that name blocks the name just as a file does.
        const QFileInfo info(dir.filePath(name));
        if (!info.exists() && !info.isSymLink()) return name;
    }
}

QString operatorFilePath(const QString& folder, const QString& fileName) {
    return QDir(folder).absolutePath() + QLatin1Char('/') + fileName;
}

bool checkOperatorPassword(UserOperator& op, const QString& password) {
    const QByteArray hashBefore = op.passwordHash();
    if (!op.checkPassword(password)) return false;
    // A changed hash means the check renewed it; a failed write is only logged, and the right
    // password still lets the operator in.
    if (op.passwordHash() != hashBefore && !writeOperatorFile(op)) {
        qDebug() << "Could not store the renewed password hash of" << op.email;
    }
    return true;
}

bool readOperatorFile(UserOperator& op, const QString& path, KZ::file_result* failure) {
    op.set_file_name(toString8(path));
    const KZ::file_result read = op.read_file_result();
    if (failure != nullptr) *failure = read;
    return read.ok();
}

bool isAdministratorsFile(const QString& path, const UserOperator& partlyRead) {
    return QFileInfo(path).fileName() == QStringLiteral("0.operator") || partlyRead.email == administratorLoginName();
}

KZ::file_result writeOperatorFile(const UserOperator& op) {
    return op.write_file_result();
}

}  // namespace quarn
