/*
 * Formats foundation read-error reports as single log lines and registers a hook that sends each
 * one to qDebug, where the message handler writes it to the log file.
 */
#include "core/app/read_error_log.h"

#include <QDebug>

namespace quarn {
namespace {
// The explicit size means the text needs no terminating null.
QString fromString8(const KZ::string8& text) {
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}
}  // namespace

QString readErrorLogLine(const KZ::read_error_report& report) {
    QString line = QStringLiteral("Read %1 with %2 error(s); the first: %3 at line %4: %5")
                       .arg(fromString8(report.file_name))
                       .arg(report.error_count)
                       .arg(fromString8(report.first_name))
                       .arg(report.first_line)
                       .arg(fromString8(report.first_text));
    // A read that failed says why, so the log tells damage from remarks.
    if (!report.result) line += QStringLiteral("; ") + fromString8(report.result.text());
    return line;
}

void installReadErrorLog() {
    KZ::set_read_error_hook(
        [](const KZ::read_error_report& report) { qDebug().noquote() << readErrorLogLine(report); });
}

}  // namespace quarn
