#pragma once
// Replacing a file so that nobody ever finds it half written: the new content
// goes into a temporary file beside it, open to its owner alone from the moment
// it exists, and is renamed over the file only once it is whole and on the
// disk. A failure leaves the old file as it was. Records, pictures and copied
// videos are all written this way, so a write cut short by a crash leaves only
// a temporary file, which the start-up clean-up removes.

#include "foundation/failure.h"
#include "foundation/string8.h"

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace KZ {

// Calls `fill` with the path of a new, empty temporary file beside `path`
// ("<path>.<16 hex digits>.tmp", mode 0600) and, when it returns true, puts that
// file in the place of `path`. A failure ("write" of `path`, with the system's
// reason), with the temporary file gone and `path` untouched, when the temporary
// file can't be made, `fill` fails, or the sync or the rename does. `fill` must
// have closed what it opened before it returns; the reason of its failure is the
// system's error it left (errno).
file_result replace_file(const string8& path, const std::function<bool(const string8& temporary)>& fill);

// Makes `bytes` the whole content of `path`, unchanged.
file_result write_bytes_to_file(const string8& path, std::string_view bytes);

// Makes `target` a copy of the regular file `source`; a failure to "read" `source`
// when it can't be read whole, or to "write" `target`.
file_result copy_file_to(const string8& source, const string8& target);

struct file_copy {
    string8 source;
    string8 target;
};

// Makes each target a copy of its source, as copy_file_to does, with one wait
// for the disk for all of them rather than one a file: every copy is written
// under its temporary name first, then all are put on the disk, and only then
// does each take its place. A crash leaves each target as it was or whole. One
// result per copy, in order.
std::vector<file_result> copy_files_to(const std::vector<file_copy>& copies);

// The bytes that replace_file's temporary file adds to the file's name
// (".<16 hex digits>.tmp"); a file's name must leave room for them.
constexpr std::size_t temporary_name_extra_bytes = 21;

// Whether `path` names a temporary file of replace_file: "<file>.<16 hex digits>.tmp".
// Only a write that was cut short leaves one behind.
bool is_temporary_record_file(const string8& path);

}  // namespace KZ
