#include "core/records/record_file_walk.h"

#include "platform/record_file_walk.h"

#include <QDebug>

namespace quarn {

void forEachFileBelow(const QString& folder, const FileFilter& wanted,
                      const std::function<void(const QString&)>& found) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::recursive_directory_iterator entries(fs::path(folder.toStdString()),
                                             fs::directory_options::skip_permission_denied, error);
    for (const fs::recursive_directory_iterator end; !error && entries != end; entries.increment(error)) {
        const fs::directory_entry& entry = *entries;
        if (platform::walkSkips(entry.path().filename().string())) {
            entries.disable_recursion_pending();
            continue;
        }
        if (!wanted(entry)) continue;
        // Entry types come from the directory listing itself, so only linked
        // entries cost a lookup of their own.
        std::error_code typeError;
        if (!entry.is_regular_file(typeError)) continue;
        found(QString::fromStdString(entry.path().string()));
    }
    // A folder that does not exist yet (the data root at the first start) holds
    // no records.
    if (error && error != std::errc::no_such_file_or_directory) {
        qDebug() << "Error walking" << folder << QString::fromStdString(error.message());
    }
}

FileFilter recordFileNamed(const QString& name) {
    namespace fs = std::filesystem;
    return [name, exactName = name.toStdString()](const fs::directory_entry& entry) {
        const std::string fileName = entry.path().filename().string();
        if (fileName.size() != exactName.size()) return false;
        if (fileName == exactName) return true;
        std::error_code error;
        return QString::fromStdString(fileName).compare(name, Qt::CaseInsensitive) == 0 &&
               !fs::exists(entry.path().parent_path() / exactName, error);
    };
}

FileFilter recordFilesEndingIn(const QString& extension) {
    return [extension](const std::filesystem::directory_entry& entry) {
        const QString name = QString::fromStdString(entry.path().filename().string());
        return name.size() > extension.size() && name.endsWith(extension, Qt::CaseInsensitive);
    };
}

void forEachRecordFile(const QString& folder, const QString& name, const std::function<void(const QString&)>& found) {
    // The data root holds tens of thousands of folders: this walk lists each one
    // once and walks the root's subfolders on several threads.
    for (const std::string& path : platform::findRecordFiles(folder.toStdString(), name.toStdString()))
        found(QString::fromStdString(path));
}

}  // namespace quarn
