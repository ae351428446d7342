#pragma once
// Replacing a file so that nobody ever finds it half written: the new content
// goes into a temporary file beside it, open to its owner alone from the moment
// it exists, and is renamed over the file only once it is whole and on the
// disk. A failure leaves the old file as it was. Records, pictures and copied
// videos are all written this way, so a write cut short by a crash leaves only
// a temporary file, which the start-up clean-up removes.

#include "foundation/failure.h"
#include "foundation/string8.h"
#include "foundation/temporary_file.h"

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace KZ {

// Calls `fill` with the path of a new, empty temporary file beside `path`
// (named as temporary_file.h tells, mode 0600) and, when it returns true, puts that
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

// --- Saves that put several files in place
// A save that puts more than one file in place (a pair of videos; a picture
// under a new name and the removal of its old file) can't do it in one step,
// and a crash between the steps would leave a mix of old and new. So before
// the first step a small marker beside the first target names every step, and
// after the last it is removed. A marker found at start-up means the steps had
// begun: they are finished then (rolled forward), never undone.

// One step: the whole, synced temporary file `temporary` of `target` takes the
// place of `target`; without a temporary, `target` goes.
struct commit_step {
    string8 temporary;
    string8 target;
};

// Writes `bytes` into a new temporary file beside `path` and puts it on the
// disk, ready for a commit_step; `temporary` names it. A failure ("write" of
// `path`, with the system's reason) leaves no temporary file.
file_result stage_bytes(const string8& path, std::string_view bytes, string8& temporary);

// Carries out `steps`, all in one folder, the first with a temporary, under a
// marker. A failure before any step changed a file removes the marker and every
// temporary. A step that fails after others changed their files is tried once
// more at once with the steps after it; when it fails again the marker goes
// first, so that no later start puts these temporaries over a newer save, and
// then the temporaries left. The failure names the file and the system's
// reason, then which targets now hold the new content and which are as they were.
file_result commit_steps(const std::vector<commit_step>& steps);

// Writes the marker of `steps` (a marker beside the first target, see
// temporary_file.h) and puts it on the disk; `marker` names it.
file_result write_commit_marker(const std::vector<commit_step>& steps, string8& marker);

// Finishes the steps that `marker` names and removes it; a step already done is
// passed over. A marker that does not read whole was cut short before any step
// began: it is only removed, and one with an earlier version's name (which a
// file of the fitter's might have) is left alone. A failed step leaves the
// marker for the next try.
file_result finish_commit(const string8& marker);

}  // namespace KZ
