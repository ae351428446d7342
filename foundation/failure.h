#pragma once
// The outcome of an operation on a file or a device: success, or what failed
// (the file, the operation) and why (the system's words or the reader's). The
// log line and the message box show the same text, so a fitter and the log
// both learn which file it was and the reason.

#include "foundation/string8.h"

#include <utility>

namespace KZ {

class file_result {
public:
    // Success.
    file_result() = default;

    // A failure of `operation` ("write", "read", "copy", "rename", "open", ...)
    // on `file`, for `reason`.
    static file_result failed(string8 file, string8 operation, string8 reason) {
        file_result r;
        r.failed_ = true;
        r.file_ = std::move(file);
        r.operation_ = std::move(operation);
        r.reason_ = std::move(reason);
        return r;
    }
    // A failure whose reason is the system's text for `error_number` (errno).
    static file_result from_errno(string8 file, string8 operation, int error_number);

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }

    const string8& file() const { return file_; }
    const string8& operation() const { return operation_; }
    const string8& reason() const { return reason_; }

    // "Could not <operation> "<file>": <reason>", empty for a success. Follows a
    // message's own text where one is given.
    string8 text() const;

private:
    bool failed_ = false;
    string8 file_;
    string8 operation_;
    string8 reason_;
};

// The system's text for an errno value ("No space left on device").
string8 system_reason(int error_number);

}  // namespace KZ
