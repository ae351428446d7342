#pragma once
// The few pieces of process state that the stored records need. The records
// library sits below the application core, so the core wires this context once
// at start-up instead of the records reaching up to it. An unset function means
// "none": no operator, no session, no folder.

#include <QDateTime>
#include <QString>

#include <functional>

namespace quarn {

class UserOperator;
class Session;

struct RecordContext {
    std::function<UserOperator*()> currentOperator;
    std::function<Session*()> activeSession;
    std::function<QString()> appDataFolder;  // with trailing "/"
    // Report codes 0 to 99 belong to the program itself.
    std::function<QString(int code)> programTextOfParam;
    // The wall clock, so ages and new records' times can be pinned; unset means
    // the system clock.
    std::function<QDateTime()> currentDateTime;
};

void setRecordContext(RecordContext context);
const RecordContext& recordContext();

// Convenience reads of the context that treat an unset function as "none".
UserOperator* contextOperator();
Session* contextSession();
QString contextAppDataFolder();
QDateTime contextDateTime();

}  // namespace quarn
