#pragma once
// The temporary file the PDF merger writes a report into before it takes the
// report's place: hidden beside it, ".<name>.XXXXXX", the X's made unique by
// mkstemp. A merger ended by force (killed, or stopped too late to clean up)
// leaves it behind, holding a client's health notes.

#include <string>
#include <string_view>

namespace KZ {

// The mkstemp template of the temporary file for the file at `target`.
std::string merge_temporary_template(const std::string& target);

// Whether a file named `name` (without its folder) is what a merger of any
// report left: ".<report>.pdf.XXXXXX", ".pdf" in any letter case, the X's
// letters and digits.
bool is_merge_leftover(std::string_view name);

}  // namespace KZ
