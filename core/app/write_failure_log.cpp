/*
 * Turns each failed record save into one warning line and registers the hook that logs it.
 */
#include "core/app/write_failure_log.h"

#include <QDebug>

namespace quarn {

namespace {
QString fromString8(const KZ::string8& text) {
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}
}  // namespace

QString writeFailureLogLine(const KZ::file_result& failure, KZ::status result) {
    QString line = QStringLiteral("Failed to save %1 with status 0x%2")
                       .arg(fromString8(failure.file()))
                       .arg(result.value(), 4, 16, QLatin1Char('0'));
    if (!failure.reason().empty()) line += QStringLiteral(": ") + fromString8(failure.reason());
    return line;
}

void installWriteFailureLog() {
    KZ::set_write_failure_hook([](const KZ::file_result& failure, KZ::status result) {
        qWarning().noquote() << writeFailureLogLine(failure, result);
    });
}

}  // namespace quarn
