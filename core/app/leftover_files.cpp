#include "core/app/leftover_files.h"

#include "foundation/serializable.h"
#include "platform/record_file_walk.h"

#include <QDebug>
#include <QFile>

namespace quarn {

int removeLeftoverTemporaryFiles(const QString& folder) {
    if (folder.isEmpty()) return 0;
    // The data root holds tens of thousands of folders: the record walk lists each
    // one once, on several threads.
    const std::vector<std::string> leftovers = platform::findFiles(
        QFile::encodeName(folder).toStdString(),
        [](std::string_view name) { return KZ::is_temporary_record_file(KZ::string8(name.data(), name.size())); });
    int removed = 0;
    for (const std::string& leftover : leftovers) {
        const QString path = QFile::decodeName(QByteArray::fromStdString(leftover));
        if (QFile::remove(path)) {
            ++removed;
        } else {
            qDebug() << "Could not remove the unfinished write" << path;
        }
    }
    return removed;
}

}  // namespace quarn
