#pragma once
// A file written beside its target and put in its place only when complete.
//
// The bytes go to a new temporary file in the target's folder; commit syncs it,
// gives it the mode of the file it replaces (0600 for a new file) and renames it
// over the target. Until then, and after any failure, the target is as it was and
// the temporary file is gone; a SIGTERM, SIGINT or SIGHUP that ends the program
// meanwhile removes it too. One replacing file at a time per program.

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
    // Why the last step failed.
    const std::string& error() const { return error_; }

private:
    void discard();

    std::string target_;
    std::string temporary_;
    std::FILE* stream_ = nullptr;
    std::string error_;
};

}  // namespace quarn::tools
