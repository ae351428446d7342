#include "foundation/failure.h"

#include <cstring>

namespace KZ {

string8 system_reason(int error_number) {
    char buffer[256];
    // The GNU strerror_r returns its text, which may not be the buffer.
    const char* text = ::strerror_r(error_number, buffer, sizeof buffer);
    return string8(text ? text : "unknown error");
}

file_result file_result::from_errno(string8 file, string8 operation, int error_number) {
    return failed(std::move(file), std::move(operation), system_reason(error_number));
}

string8 file_result::text() const {
    if (ok()) return string8();
    string8 out = "Could not " + operation_ + " \"" + file_ + "\"";
    if (!reason_.empty()) out += ": " + reason_;
    return out;
}

}  // namespace KZ
