#include "foundation/atomic_file.h"

#include "foundation/fstream8.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <system_error>
#include <thread>

namespace KZ {

namespace {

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
    errno = 0;
    const int fd = create_temporary_beside(path, temporary_kind::content, temporary);
    if (fd < 0 || ::close(fd) != 0) {
        const file_result failure = failed_step(path, "write", "the new file could not be made");
        if (fd >= 0) std::remove(temporary.c_str());
        return failure;
    }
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

// A fill (as replace_file takes it) that writes `bytes` unchanged.
auto fill_with(std::string_view bytes) {
    return [bytes](const string8& file) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        return !out.fail();
    };
}

// --- The commit marker: its header, then each step's temporary (empty for a
// removal) and target by their names in the marker's folder, then its trailer,
// every field ended by a NUL. Only a marker with its trailer was written whole.
constexpr char marker_header[] = "renames 1";
constexpr char marker_trailer[] = "end";

std::string name_in_folder(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string marker_content(const std::vector<commit_step>& steps) {
    std::string content(marker_header, sizeof marker_header);
    for (const commit_step& step : steps) {
        for (const string8& path : {step.temporary, step.target}) {
            if (!path.empty()) content += name_in_folder(path);
            content.push_back('\0');
        }
    }
    return content.append(marker_trailer, sizeof marker_trailer);
}

bool plain_name(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// The steps of a marker's `content`, their paths in `folder`; false when it was
// not written whole. A marker only ever puts a temporary in the place of the
// file it was made for, in its own folder.
bool read_marker(const std::string& content, const string8& folder, std::vector<commit_step>& steps) {
    std::vector<std::string> fields;
    for (std::size_t start = 0; start < content.size();) {
        const std::size_t end = content.find('\0', start);
        if (end == std::string::npos) return false;
        fields.push_back(content.substr(start, end - start));
        start = end + 1;
    }
    if (fields.size() < 4 || fields.size() % 2 != 0 || fields.front() != marker_header ||
        fields.back() != marker_trailer)
        return false;
    for (std::size_t i = 1; i + 1 < fields.size(); i += 2) {
        const std::string& temporary = fields[i];
        const std::string& target = fields[i + 1];
        if (!plain_name(target) || (!temporary.empty() && !is_temporary_of(temporary, target))) return false;
        steps.push_back({temporary.empty() ? string8() : folder + "/" + temporary, folder + "/" + target});
    }
    return true;
}

// Carries out `steps` in order, passing over those done already; `done` counts
// the steps from the first that are done, so a failure is that of the step
// `done`. Then the marker goes, after the steps are durable.
file_result finish_steps(const string8& marker, const std::vector<commit_step>& steps, std::size_t& done) {
    done = 0;
    for (const commit_step& step : steps) {
        errno = 0;
        if (step.temporary.empty() ? std::remove(step.target.c_str()) != 0
                                   : std::rename(step.temporary.c_str(), step.target.c_str()) != 0) {
            const int error = errno;
            struct stat info {};
            const bool temporaryGone = step.temporary.empty() || ::lstat(step.temporary.c_str(), &info) != 0;
            // Otherwise done before a crash, or by the try before.
            if (error != ENOENT || !temporaryGone)
                return file_result::from_errno(step.target, step.temporary.empty() ? "remove" : "rename", error);
        }
        ++done;
    }
    const string8 folder = folder_of(marker);
    sync_to_disk(folder);
    errno = 0;
    if (std::remove(marker.c_str()) != 0 && errno != ENOENT) return failed_step(marker, "remove", "it stays");
    sync_to_disk(folder);
    return {};
}

// `failure` followed by what each target of `steps` now holds, the first
// `done` of them done.
file_result with_outcome(const file_result& failure, const std::vector<commit_step>& steps, std::size_t done) {
    string8 outcome;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        outcome += (i == 0 ? ". \"" : ", \"") + steps[i].target + "\"";
        if (i >= done)
            outcome += " is as it was";
        else
            outcome += steps[i].temporary.empty() ? " is removed" : " holds the new content";
    }
    return file_result::failed(failure.file(), failure.operation(), failure.reason() + outcome + ".");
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
    return replace_file(path, fill_with(bytes));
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

file_result stage_bytes(const string8& path, std::string_view bytes, string8& temporary) {
    file_result result = stage(path, fill_with(bytes), temporary);
    if (!result) return result;
    if (const int error = sync_error(temporary); error != 0) {
        std::remove(temporary.c_str());
        return error > 0 ? file_result::from_errno(path, "write", error)
                         : file_result::failed(path, "write", "the file could not be put on the disk");
    }
    return {};
}

file_result write_commit_marker(const std::vector<commit_step>& steps, string8& marker) {
    if (steps.empty() || !is_temporary_file(steps.front().temporary))
        return file_result::failed(steps.empty() ? string8() : steps.front().target, "write", "nothing is to be put in place");
    const string8& target = steps.front().target;
    errno = 0;
    const int fd = create_temporary_beside(target, temporary_kind::marker, marker);
    if (fd < 0 || ::close(fd) != 0) {
        const file_result failure = failed_step(target, "write", "the marker file could not be made");
        if (fd >= 0) std::remove(marker.c_str());
        return failure;
    }
    const std::string content = marker_content(steps);
    errno = 0;
    const bool written = fill_with(content)(marker);
    const int synced = written ? sync_error(marker) : 0;
    if (!written || synced != 0) {
        const file_result failure = synced > 0 ? file_result::from_errno(target, "write", synced)
                                               : failed_step(target, "write", "the marker file could not be written");
        std::remove(marker.c_str());
        return failure;
    }
    sync_to_disk(folder_of(marker));  // a crash after the first step finds it
    return {};
}

file_result commit_steps(const std::vector<commit_step>& steps) {
    const auto drop_temporaries = [&steps] {
        for (const commit_step& step : steps)
            if (!step.temporary.empty()) std::remove(step.temporary.c_str());
    };
    string8 marker;
    if (file_result written = write_commit_marker(steps, marker); !written) {
        drop_temporaries();
        return written;
    }
    std::size_t done = 0;
    const file_result finished = finish_steps(marker, steps, done);
    if (finished) return finished;
    if (done == 0) {  // nothing changed: no trace of the save is left
        drop_temporaries();
        std::remove(marker.c_str());
        return finished;
    }
    // Part of the save is in place. What failed may pass at a second try; if not,
    // the save ends here, as the failure tells: a marker left for the next start
    // would put these temporaries over whatever is saved in between.
    const file_result retried = finish_steps(marker, steps, done);
    if (retried) return retried;
    std::remove(marker.c_str());
    sync_to_disk(folder_of(marker));
    drop_temporaries();
    return with_outcome(retried, steps, done);
}

file_result finish_commit(const string8& marker) {
    std::vector<commit_step> steps;
    errno = 0;
    std::ifstream in(marker, std::ios::binary);
    if (!in) return failed_step(marker, "read", "the file can't be opened");
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return failed_step(marker, "read", "the file could not be read");
    if (!read_marker(content, folder_of(marker), steps)) {
        // Cut short while it was written, before any step: the temporaries go as
        // every leftover goes. A file with an earlier version's name may be the
        // fitter's own.
        if (!is_commit_marker(marker)) return {};
        errno = 0;
        if (std::remove(marker.c_str()) != 0) return failed_step(marker, "remove", "it could not be removed");
        return {};
    }
    std::size_t done = 0;
    return finish_steps(marker, steps, done);
}

}  // namespace KZ
