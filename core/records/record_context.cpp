/*
 * Keeps one process-wide RecordContext, created on first use, and reads each of its functions with
 * a fallback for when it is unset.
 */
#include "core/records/record_context.h"

#include <utility>

namespace quarn {

namespace {
RecordContext& storedContext() {
    static RecordContext context;
    return context;
}
}  // namespace

void setRecordContext(RecordContext context) {
    // The whole context is replaced, so a member left unset here is cleared even if it was set
    // before.
    storedContext() = std::move(context);
}

const RecordContext& recordContext() {
    return storedContext();
}

UserOperator* contextOperator() {
    const auto& f = storedContext().currentOperator;
    return f ? f() : nullptr;
}

Session* contextSession() {
    const auto& f = storedContext().activeSession;
    return f ? f() : nullptr;
}

QString contextAppDataFolder() {
    const auto& f = storedContext().appDataFolder;
    return f ? f() : QString();
}

QDateTime contextDateTime() {
    const auto& f = storedContext().currentDateTime;
    return f ? f() : QDateTime::currentDateTime();
}

}  // namespace quarn
