#include "core/app/message_log.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>

namespace quarn {
namespace {

struct LogFile {
    std::mutex mutex;
    QString path = QStringLiteral("buffer").repeated(9);
    std::unique_ptr<QFile> file;      // opened on the first line
    std::atomic<int> descriptor{-1};  // the open file, for the crash handler
};

LogFile& theLog() {
    static LogFile* instance = new LogFile;  // outlives every static that may still log
    return *instance;
}

// Called with the mutex held. The log names clients and their folders, so it
// is open to its owner alone from the moment it exists; a log an older version
// left open to others is closed to them too.
QFile* openFile(LogFile& l) {
    if (l.file && l.file->isOpen()) return l.file.get();
    const QByteArray native = QFile::encodeName(l.path);
    const int fd = ::open(native.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) return nullptr;
    ::fchmod(fd, S_IRUSR | S_IWUSR);  // a log it can't close to others still takes the lines
    l.file = std::make_unique<QFile>();
    if (!l.file->open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        l.file.reset();
        return nullptr;
    }
    l.descriptor = fd;
    return l.file.get();
}

}  // namespace

QString logLine(QtMsgType type, const QString& message) {
    switch (type) {
        case QtDebugMsg:
            return QStringLiteral("Debug: ") + message;
        case QtWarningMsg:
            return QStringLiteral("Warning: ") + message;
        case QtCriticalMsg:
            return QStringLiteral("Critical: ") + message;
        case QtFatalMsg:
            return QStringLiteral("Fatal: ") + message;
        default:
            return QString();
    }
}

void logMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
    const QByteArray line = (logLine(type, message) + QLatin1Char('\n')).toUtf8();
    LogFile& l = theLog();
    std::lock_guard<std::mutex> lock(l.mutex);
    if (QFile* file = openFile(l)) {
        file->write(line);
        file->flush();
    }
}

QString logFilePath() {
    LogFile& l = theLog();
    std::lock_guard<std::mutex> lock(l.mutex);
    return l.path;
}

void setLogFilePath(const QString& path) {
    LogFile& l = theLog();
    std::lock_guard<std::mutex> lock(l.mutex);
    l.descriptor = -1;
    l.file.reset();
    l.path = path;
    openFile(l);  // the file exists from now on, so the next start's ring skips it
}

void writeLogLineFromSignalHandler(const char* line) {
    const int fd = theLog().descriptor.load();
    if (fd < 0) return;
    std::size_t left = std::strlen(line);
    while (left > 0) {
        const ssize_t n = ::write(fd, line, left);
        if (n <= 0) return;
        line += n;
        left -= static_cast<std::size_t>(n);
    }
}

}  // namespace quarn
