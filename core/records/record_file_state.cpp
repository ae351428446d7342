#include "core/records/record_file_state.h"

#include <QDebug>
#include <QFileInfo>

namespace quarn {

RecordFileState readRecordFile(KZ::serializable_base& record) {
    const QString path = toQString(record.file_name());
    const QFileInfo info(path);
    // A dangling link is a name in use all the same: never a place for a new file.
    if (path.isEmpty() || (!info.exists() && !info.isSymLink())) return RecordFileState::missing();
    const KZ::file_result failure = record.read_file_result();
    if (failure.ok()) return RecordFileState::whole();
    qWarning().noquote() << toQString(failure.text()) + QStringLiteral("; the file is kept as it is");
    return RecordFileState::damaged(failure);
}

}  // namespace quarn
