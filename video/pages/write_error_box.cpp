/*
 * Writes the failure's reason to the log and shows it in a critical box below a fixed explanation,
 * on a line of its own.
 */
#include "video/pages/write_error_box.h"

#include "platform/gui/message_box.h"

#include <QDebug>
#include <QString>

namespace quarn {

void showVideoWriteError(QWidget* parent, const KZ::file_result& failure) {
    // The reason is converted once, so the log line and the box show the same text.
    const QString reason = QString::fromStdString(failure.text());
    qDebug().noquote() << "File Write Error:" << reason;
    platform::showCritical(parent, QStringLiteral("File Write Error"),
                           QStringLiteral("Error writing to file, the file may be open, or there may be invalid "
                                          "characters in the filename.") +
                               QLatin1Char('\n') + reason);
}

}  // namespace quarn
