#pragma once
// Numbers in pose files, written and read the same way whatever the process locale.

#include <string>
#include <string_view>

namespace quarn {

// Appends `value` in fixed-point form with `decimals` decimals ("nan", "inf" or
// "-inf" when it is not finite).
void appendFixed(std::string& text, double value, int decimals);

// Reads up to `count` numbers separated by white space from the start of `text`,
// as "%lf" would, stopping at the first one that is missing, malformed or not
// finite. Returns how many were read. The text is read where it lies (a view
// into a reader's line), never past its end.
int scanNumbers(std::string_view text, double* numbers, int count);

}  // namespace quarn
