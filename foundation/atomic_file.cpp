#include "foundation/atomic_file.h"

#include "foundation/fstream8.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <system_error>
#include <thread>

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

// Makes a new temporary file beside `path` and fills it; `temporary` names it.
// A failure ("write" of `path`) leaves no temporary file.
file_result stage(const string8& path, const std::function<bool(const string8& temporary)>& fill,
                  string8& temporary) {
    if (path.empty()) return file_result::failed(path, "write", "no file name was given");
    temporary = temporary_name(path);
    errno = 0;
    if (!create_private_file(temporary)) return failed_step(path, "write", "the new file could not be made");
    errno = 0;
    if (!fill(temporary)) {
        const file_result failure = failed_step(path, "write", "the content could not be written");
        std::remove(temporary.c_str());
        return failure;
    }
    return {};
}

// 0 once `path` is on the disk, else the system's error (or -1 when it left none).
int sync_error(const string8& path) {
    errno = 0;
    if (sync_to_disk(path)) return 0;
    return errno != 0 ? errno : -1;
}

// The sync_error of every file of `paths`, the syncs made at once on several
// threads: a disk serves many requests at a time, so the files wait for it
// together rather than one after another (one wait for the disk, not one a file,
// where other programs keep it busy).
std::vector<int> sync_together(const std::vector<string8>& paths) {
    std::vector<int> errors(paths.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < paths.size(); i = next++) errors[i] = sync_error(paths[i]);
    };
    constexpr std::size_t most_threads = 16;
    std::vector<std::thread> threads;
    for (std::size_t t = 1; t < std::min(paths.size(), most_threads); ++t) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // the threads there are do the syncs
        }
    }
    work();
    for (std::thread& thread : threads) thread.join();
    return errors;
}

// Puts `temporary`, whole and on the disk unless `sync` (a sync_error) says
// otherwise, in the place of `path`. The rename is not yet durable: its folder
// still has to be synced.
file_result put_in_place(const string8& path, const string8& temporary, int sync) {
    errno = 0;
    if (sync != 0 || std::rename(temporary.c_str(), path.c_str()) != 0) {
        const file_result failure = sync > 0 ? file_result::from_errno(path, "write", sync)
                                             : failed_step(path, "write", "the content could not be written");
        std::remove(temporary.c_str());
        return failure;
    }
    return {};
}

// The content of the regular file `source` written through `write` (a function
// of the fill, as replace_file takes it); a source that can't be read whole is a
// failure to "read" it, not to write the target.
template <class Write>
file_result copy_through(const string8& source, const Write& write) {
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
    file_result copied = write([&in, &source_failed](const string8& temporary) {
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
    if (source_failed) return file_result::failed(source, "read", copied.reason());
    return copied;
}

}  // namespace

file_result replace_file(const string8& path, const std::function<bool(const string8& temporary)>& fill) {
    string8 temporary;
    // Every step must hold before the old file is replaced: the content, the
    // disk and the rename.
    file_result result = stage(path, fill, temporary);
    if (result) result = put_in_place(path, temporary, sync_error(temporary));
    if (result) sync_to_disk(folder_of(path));  // makes the rename itself durable
    return result;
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
    return copy_through(source, [&target](const auto& fill) { return replace_file(target, fill); });
}

std::vector<file_result> copy_files_to(const std::vector<file_copy>& copies) {
    std::vector<file_result> results;
    std::vector<string8> temporaries(copies.size());
    results.reserve(copies.size());
    for (std::size_t i = 0; i < copies.size(); ++i) {
        results.push_back(copy_through(copies[i].source, [&](const auto& fill) {
            return stage(copies[i].target, fill, temporaries[i]);
        }));
    }
    std::vector<string8> staged;
    for (std::size_t i = 0; i < copies.size(); ++i)
        if (results[i]) staged.push_back(temporaries[i]);
    const std::vector<int> synced = sync_together(staged);
    std::set<string8> folders;
    for (std::size_t i = 0, s = 0; i < copies.size(); ++i) {
        if (!results[i]) continue;
        results[i] = put_in_place(copies[i].target, temporaries[i], synced[s++]);
        if (results[i]) folders.insert(folder_of(copies[i].target));
    }
    sync_together({folders.begin(), folders.end()});  // makes the renames durable
    return results;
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
