#include "core/records/record_file_state.h"

#include <QDebug>
#include <QFileInfo>

namespace quarn {

RecordFileState readRecordFile(KZ::serializable_base& record) {
    const QString path = toQString(record.file_name());
    const QFileInfo info(path);
    // A dangling link is a name in use all the same: never a place for a new file.
    if (path.isEmpty() || (!info.exists() && !info.isSymLink())) return RecordFileState::missing();
    if (record.read_file().is_okay()) return RecordFileState::whole();
    const KZ::file_result failure = KZ::file_result::failed(record.file_name(), "read", "it does not read whole");
    qWarning().noquote() << toQString(failure.text()) + QStringLiteral("; the file is kept as it is");
    return RecordFileState::damaged(failure);
}

}  // namespace quarn
