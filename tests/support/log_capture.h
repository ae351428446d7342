#pragma once
// Collects the lines the code under test logs through Qt while it lives, so a
// test can check what was (or was not) written to the log.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>
#include <mutex>

namespace quarn::test {

class LogCapture {
public:
    LogCapture() {
        {
            const std::lock_guard<std::mutex> lock(guard());
            captured().clear();
        }
        previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
            const std::lock_guard<std::mutex> lock(guard());
            captured().append(message);
        });
    }
    ~LogCapture() { qInstallMessageHandler(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The lines so far; code under test may go on logging from other threads.
    QStringList lines() const {
        const std::lock_guard<std::mutex> lock(guard());
        return captured();
    }

    // True when one logged line holds every part.
    bool hasLineWith(const QStringList& parts) const {
        const QStringList all = lines();
        return std::any_of(all.begin(), all.end(), [&](const QString& line) {
            return std::all_of(parts.begin(), parts.end(), [&](const QString& part) { return line.contains(part); });
        });
    }
    bool contains(const QString& part) const { return hasLineWith({part}); }

private:
    // Code under test may log from several threads at once.
    static std::mutex& guard() {
        static std::mutex mutex;
        return mutex;
    }
    static QStringList& captured() {
        static QStringList lines;
        return lines;
    }

    QtMessageHandler previous_ = nullptr;
};

}  // namespace quarn::test
