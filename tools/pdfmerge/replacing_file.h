#pragma once
// A file written beside its target and put in its place only when complete.
//
// The bytes go to a new temporary file in the target's folder; commit syncs it,
// gives it the mode of the file it replaces (0600 for a new file) and renames it
// over the target, but only when every write reached the file: a full disk or a
// file-size limit fails the commit with the system's reason. Until then, and
// after any failure, the target is as it was and the temporary file is gone; a
// SIGTERM, SIGINT or SIGHUP that ends the program meanwhile removes it too. One
// replacing file at a time per program.

#include <sys/types.h>

#include <cstdio>
#include <string>

namespace quarn::tools {

class ReplacingFile {
public:
    explicit ReplacingFile(std::string target);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Null when the temporary file could not be made (see error()).
    std::FILE* stream() const { return stream_; }
    // True when the target now holds everything written.
    bool commit();
    // Why the last step failed, or the first write to stream() that did; empty
    // while nothing has.
    const std::string& error() const { return error_; }

private:
    static ssize_t writeAll(void* self, const char* bytes, std::size_t size);
    static int closeFile(void* self);
    void discard();

    std::string target_;
    std::string temporary_;
    int fd_ = -1;
    std::FILE* stream_ = nullptr;
    int writeError_ = 0;  // errno of the first write that failed
    std::string error_;
};

}  // namespace quarn::tools
