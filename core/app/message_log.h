#pragma once
// The program's log: every Qt message becomes one line of the current log file.

#include <QString>
#include <QtGlobal>

namespace quarn {

// "Debug: ", "Warning: ", "Critical: " or "Fatal: " followed by the message;
// any other message type gives an empty line.
QString logLine(QtMsgType type, const QString& message);

// The installed Qt message handler. Writes the line in UTF-8 and flushes it at once;
// a file that can't be opened loses the line.
void logMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message);

// The current log file. Until the log ring is chosen it is a fixed name in the
// working directory.
QString logFilePath();
// Switches to `path`, creating the file at once.
void setLogFilePath(const QString& path);

// Appends text (a line ends with its "\n") to the open log file using only
// async-signal-safe calls, for the crash handler. Does nothing when no log is open.
void writeLogLineFromSignalHandler(const char* line);

}  // namespace quarn
