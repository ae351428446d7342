#include "core/app/write_failure_log.h"

#include <QDebug>

namespace quarn {

QString writeFailureLogLine(const KZ::string8& fileName, KZ::status result) {
    return QStringLiteral("Failed to save %1 with status 0x%2")
        .arg(QString::fromUtf8(fileName.data(), static_cast<int>(fileName.size())))
        .arg(result.value(), 4, 16, QLatin1Char('0'));
}

void installWriteFailureLog() {
    KZ::set_write_failure_hook([](const KZ::string8& fileName, KZ::status result) {
        qWarning().noquote() << writeFailureLogLine(fileName, result);
    });
}

}  // namespace quarn
