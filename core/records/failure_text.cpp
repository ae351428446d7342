/*
 * Turns a file_result's UTF-8 text into a QString. withFailure appends it after a blank line only
 * when the result tests false.
 */
#include "core/records/failure_text.h"

namespace quarn {

QString failureText(const KZ::file_result& failure) {
    const KZ::string8 text = failure.text();
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

QString withFailure(const QString& message, const KZ::file_result& failure) {
    if (failure) return message;
    return message + QStringLiteral("\n\n") + failureText(failure);
}

}  // namespace quarn
