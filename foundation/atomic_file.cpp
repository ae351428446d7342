#include "foundation/atomic_file.h"

#include "foundation/fstream8.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>

namespace KZ {

namespace {

// A name beside `path` that no other writer picks: the file's own name, a random
// part and ".tmp", so a leftover from a crash never passes for the file.
string8 temporary_name(const string8& path) {
    thread_local std::mt19937_64 random{std::random_device{}()};
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".%016llx.tmp", static_cast<unsigned long long>(random()));
    return path + suffix;
}

constexpr std::size_t temporary_digits = 16;
constexpr char temporary_ending[] = ".tmp";
static_assert(1 + temporary_digits + sizeof(temporary_ending) - 1 == temporary_name_extra_bytes);

string8 folder_of(const string8& path) {
    const std::size_t slash = path.std::string::rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? string8("/") : path.substr(0, slash);
}

// The failure of `operation` on `path` for the system's error of the step that
// just failed, or for `otherwise` when that step left none.
file_result failed_step(const string8& path, const char* operation, const char* otherwise) {
    const int error = errno;
    return error != 0 ? file_result::from_errno(path, operation, error)
                      : file_result::failed(path, operation, otherwise);
}

}  // namespace

file_result replace_file(const string8& path, const std::function<bool(const string8& temporary)>& fill) {
    if (path.empty()) return file_result::failed(path, "write", "no file name was given");
    const string8 temporary = temporary_name(path);
    errno = 0;
    if (!create_private_file(temporary)) return failed_step(path, "write", "the new file could not be made");
    // Every step must hold before the old file is replaced: the content, the
    // disk and the rename.
    errno = 0;
    const bool written =
        fill(temporary) && sync_to_disk(temporary) && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!written) {
        const file_result failure = failed_step(path, "write", "the content could not be written");
        std::remove(temporary.c_str());
        return failure;
    }
    sync_to_disk(folder_of(path));  // makes the rename itself durable
    return {};
}

file_result write_bytes_to_file(const string8& path, std::string_view bytes) {
    return replace_file(path, [bytes](const string8& temporary) {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        return !out.fail();
    });
}

file_result copy_file_to(const string8& source, const string8& target) {
    struct stat info {};
    errno = 0;
    if (::stat(source.c_str(), &info) != 0) return failed_step(source, "read", "the file is missing");
    if (!S_ISREG(info.st_mode))
        return file_result::failed(source, "read",
                                   S_ISDIR(info.st_mode) ? system_reason(EISDIR) : string8("it is not a regular file"));
    errno = 0;
    std::ifstream in(source, std::ios::binary);
    if (!in) return failed_step(source, "read", "the file can't be opened");
    bool source_failed = false;
    file_result copied = replace_file(target, [&in, &source_failed](const string8& temporary) {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        static constexpr std::size_t chunk = 1 << 16;
        auto buffer = std::make_unique<char[]>(chunk);
        while (out) {
            in.read(buffer.get(), chunk);
            if (in.gcount() == 0) break;
            out.write(buffer.get(), in.gcount());
        }
        out.close();
        source_failed = in.bad();
        return !source_failed && in.eof() && !out.fail();
    });
    // A source that failed while it was read is its own failure, not the target's.
    if (source_failed) return file_result::failed(source, "read", copied.reason());
    return copied;
}

bool is_temporary_record_file(const string8& record_path) {
    const std::string& path = record_path;
    const std::size_t ending = sizeof(temporary_ending) - 1;
    const std::size_t tail = 1 + temporary_digits + ending;
    if (path.size() <= tail) return false;
    const std::size_t dot = path.size() - tail;
    if (path[dot] != '.' || path.compare(path.size() - ending, ending, temporary_ending) != 0) return false;
    for (std::size_t i = dot + 1; i < dot + 1 + temporary_digits; ++i) {
        const char c = path[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return path[dot - 1] != '/';
}

}  // namespace KZ
