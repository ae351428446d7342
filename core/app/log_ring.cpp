/*
 * Chooses this run's log file from the numbered ring and removes the file after it, so a later
 * start can find the gap.
 */
#include "core/app/log_ring.h"

#include <QFile>

namespace quarn {
namespace {
QString logFile(const QString& folder, int index) {
    return folder + QStringLiteral("log%1.txt").arg(index);
}
}  // namespace

QString chooseLogFile(const QString& folder) {
    int index = 0;
    while (index <= 5 && QFile::exists(logFile(folder, index))) ++index;
    if (index == 5) index = 0;
    const int next = index == 4 ? 0 : index + 1;
    QFile::remove(logFile(folder, next));
    return logFile(folder, index);
}

}  // namespace quarn
