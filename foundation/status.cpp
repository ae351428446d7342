/*
 * Formats a status for a text stream.
 */
#include "foundation/status.h"

#include <ostream>

namespace KZ {

std::ostream& operator<<(std::ostream& out, status s) {
    out << '[';
    // A value with several outcome bits prints only the first one tested: 0x5003 prints "[okay]".
    // Anything with no outcome bit, such as 0x0005, falls to "[pending]" even though is_pending()
    // is false for it.
    if (s.is_okay())
        out << "okay";
    else if (s.is_ended())
        out << "ended";
    else if (s.is_warning())
        out << "warning " << s.code();
    else if (s.is_failure())
        out << "failure " << s.code();
    else
        out << "pending";
    return out << ']';
}

}  // namespace KZ
