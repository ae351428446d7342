#include "core/app/leftover_files.h"

#include "foundation/merge_temporary.h"
#include "foundation/serializable.h"
#include "platform/record_file_walk.h"

#include <QDebug>
#include <QFile>

namespace quarn {
namespace {

bool isLeftover(std::string_view name) {
    return KZ::is_temporary_record_file(KZ::string8(name.data(), name.size())) || KZ::is_merge_leftover(name);
}

QString decoded(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

int removeAll(const QString& folder, const std::vector<std::string>& leftovers) {
    int removed = 0;
    for (const std::string& leftover : leftovers) {
        const QString path = decoded(leftover);
        if (QFile::remove(path)) {
            ++removed;
        } else {
            qDebug() << "Could not remove the unfinished write" << path;
        }
    }
    if (removed > 0) qDebug() << "Removed" << removed << "unfinished record writes from" << folder;
    return removed;
}

}  // namespace

int removeLeftoverTemporaryFiles(const QString& folder) {
    if (folder.isEmpty()) return 0;
    return removeAll(folder, platform::findFiles(QFile::encodeName(folder).toStdString(), isLeftover));
}

std::vector<QString> removeLeftoversFindingRecords(const QString& folder, const QString& recordName,
                                                   const std::function<void(const QString&)>& recordFound) {
    if (folder.isEmpty()) return {};
    std::function<void(const std::string&)> handOver;
    if (recordFound) handOver = [&recordFound](const std::string& path) { recordFound(decoded(path)); };
    const platform::FoundFiles found = platform::findRecordAndOtherFiles(
        QFile::encodeName(folder).toStdString(), QFile::encodeName(recordName).toStdString(), isLeftover, handOver);
    removeAll(folder, found.others);
    std::vector<QString> records;
    records.reserve(found.records.size());
    for (const std::string& record : found.records) records.push_back(decoded(record));
    return records;
}

}  // namespace quarn
