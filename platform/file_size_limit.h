#pragma once
// A file-size limit (RLIMIT_FSIZE) ends a process with SIGXFSZ by default, in
// the middle of whatever it was writing. Ignored, the write that crosses the
// limit fails with EFBIG ("File too large") instead, and every save path handles
// it as it handles a full disk: the old file whole, the temporary file removed.

namespace quarn::platform {

// Ignores SIGXFSZ for the whole process; child processes inherit it.
void ignoreFileSizeSignal();

}  // namespace quarn::platform
