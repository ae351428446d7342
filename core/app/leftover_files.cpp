#include "core/app/leftover_files.h"

#include "foundation/atomic_file.h"
#include "foundation/serializable.h"
#include "foundation/temporary_file.h"
#include "platform/record_file_walk.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace quarn {
namespace {

bool isMarker(const KZ::string8& path) {
    return KZ::is_commit_marker(path) || KZ::is_earlier_commit_marker(path);
}

bool isLeftover(std::string_view name) {
    const KZ::string8 path(name.data(), name.size());
    return KZ::is_temporary_file(path) || isMarker(path);
}

QString decoded(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

int removeAll(const QString& folder, const std::vector<std::string>& leftovers) {
    // A save of several files that a kill cut short is finished first: its
    // temporaries take their places rather than going with the other leftovers.
    // One that can't be finished now keeps its folder's leftovers for the next try.
    QSet<QString> unfinished;
    for (const std::string& leftover : leftovers) {
        if (!isMarker(KZ::string8(leftover))) continue;
        const KZ::file_result finished = KZ::finish_commit(KZ::string8(leftover));
        qDebug().noquote() << (finished ? QStringLiteral("Finished the save that %1 names").arg(decoded(leftover))
                                        : QString::fromStdString(finished.text()));
        if (!finished) unfinished.insert(QFileInfo(decoded(leftover)).absolutePath());
    }
    int removed = 0;
    for (const std::string& leftover : leftovers) {
        const QString path = decoded(leftover);
        // A marker is finish_commit's to remove; a temporary was put in place by
        // a finished save, or is kept for one to finish.
        if (isMarker(KZ::string8(leftover)) || !QFileInfo::exists(path) ||
            unfinished.contains(QFileInfo(path).absolutePath()))
            continue;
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
