#include "core/records/fixed_file_name.h"

#include <QDir>
#include <QFileInfo>

namespace quarn {

QString findFixedFile(const QString& folder, const QString& name) {
    const QString exact = folder + name;
    if (QFileInfo::exists(exact)) {
        return exact;
    }
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& file : files) {
        if (file.compare(name, Qt::CaseInsensitive) == 0) {
            return folder + file;
        }
    }
    return exact;
}

}  // namespace quarn
