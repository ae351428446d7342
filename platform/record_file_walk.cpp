#include "platform/record_file_walk.h"

#include <QDebug>
#include <QString>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <thread>

#include <strings.h>

namespace quarn::platform {
namespace {

enum class EntryKind { file, folder, other };

struct Entry {
    std::string name;
    EntryKind kind;
};

// The type of an entry the listing left open (a link, or a file system without
// types in its listing): links to files count as files, links to folders are not
// followed.
EntryKind lookUpKind(int folder, const char* name, bool isLink) {
    struct stat info {};
    if (isLink) {
        if (::fstatat(folder, name, &info, 0) != 0) return EntryKind::other;
        return S_ISREG(info.st_mode) ? EntryKind::file : EntryKind::other;
    }
    if (::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return EntryKind::other;
    if (S_ISREG(info.st_mode)) return EntryKind::file;
    return S_ISDIR(info.st_mode) ? EntryKind::folder : EntryKind::other;
}

// The entries of an open folder, in the order the file system gives, without the
// skipped ones.
std::vector<Entry> listFolder(int folder) {
    std::vector<Entry> entries;
    alignas(struct dirent64) char buffer[32768];
    for (;;) {
        const long got = ::syscall(SYS_getdents64, folder, buffer, sizeof buffer);
        if (got <= 0) break;
        for (long at = 0; at < got;) {
            const auto* record = reinterpret_cast<const struct dirent64*>(buffer + at);
            at += record->d_reclen;
            const char* name = record->d_name;
            if (walkSkips(name)) continue;
            EntryKind kind = EntryKind::other;
            if (record->d_type == DT_REG)
                kind = EntryKind::file;
            else if (record->d_type == DT_DIR)
                kind = EntryKind::folder;
            else if (record->d_type == DT_LNK || record->d_type == DT_UNKNOWN)
                kind = lookUpKind(folder, name, record->d_type == DT_LNK);
            if (kind != EntryKind::other) entries.push_back({name, kind});
        }
    }
    return entries;
}

int openFolder(int parent, const char* name) {
    return ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

struct Walk {
    const std::string& fileName;

    // The matching files among `entries` of the folder at `path`, appended to
    // `found`; the subfolders are handed to `folderFound`.
    template <class FolderFound>
    void takeFiles(const std::string& path, const std::vector<Entry>& entries, std::vector<std::string>& found,
                   FolderFound folderFound) const {
        const bool hasExactName = std::any_of(entries.begin(), entries.end(), [&](const Entry& e) {
            return e.kind == EntryKind::file && e.name == fileName;
        });
        for (const Entry& entry : entries) {
            if (entry.kind == EntryKind::folder) {
                folderFound(entry);
            } else if (entry.name.size() == fileName.size() &&
                       (entry.name == fileName ||
                        (!hasExactName && ::strcasecmp(entry.name.c_str(), fileName.c_str()) == 0))) {
                found.push_back(path + "/" + entry.name);
            }
        }
    }

    // Depth-first below the open folder `folder` at `path`; closes it.
    void walk(int folder, const std::string& path, std::vector<std::string>& found) const {
        const std::vector<Entry> entries = listFolder(folder);
        takeFiles(path, entries, found, [&](const Entry& sub) {
            const int opened = openFolder(folder, sub.name.c_str());
            if (opened >= 0) walk(opened, path + "/" + sub.name, found);
        });
        ::close(folder);
    }
};

}  // namespace

bool walkSkips(std::string_view entryName) {
    return entryName.empty() || entryName == "." || entryName == "..";
}

std::vector<std::string> findRecordFiles(const std::string& folder, const std::string& fileName) {
    std::string root = folder;
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    const int opened = openFolder(AT_FDCWD, root.c_str());
    if (opened < 0) {
        // A data root that does not exist yet (the first start) holds no records.
        if (errno != ENOENT) qDebug() << "Error walking" << QString::fromStdString(folder) << std::strerror(errno);
        return {};
    }
    const Walk walk{fileName};
    std::vector<std::string> found;
    std::vector<std::string> subfolders;
    // The root's own files keep their place among its subfolders' files: each
    // subfolder's share is put in after the files found before it.
    std::vector<std::size_t> placeOfSubfolder;
    walk.takeFiles(root, listFolder(opened), found, [&](const Entry& sub) {
        subfolders.push_back(root + "/" + sub.name);
        placeOfSubfolder.push_back(found.size());
    });
    ::close(opened);

    std::vector<std::vector<std::string>> shares(subfolders.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < subfolders.size(); i = next++) {
            const int sub = openFolder(AT_FDCWD, subfolders[i].c_str());
            if (sub >= 0) walk.walk(sub, subfolders[i], shares[i]);
        }
    };
    const std::size_t threads =
        std::min<std::size_t>(subfolders.size() / 64 + 1, std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> helpers;
    for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers) helper.join();

    std::vector<std::string> ordered;
    ordered.reserve(found.size() + subfolders.size());
    std::size_t taken = 0;
    for (std::size_t i = 0; i < subfolders.size(); ++i) {
        ordered.insert(ordered.end(), found.begin() + static_cast<std::ptrdiff_t>(taken),
                       found.begin() + static_cast<std::ptrdiff_t>(placeOfSubfolder[i]));
        taken = placeOfSubfolder[i];
        std::move(shares[i].begin(), shares[i].end(), std::back_inserter(ordered));
    }
    ordered.insert(ordered.end(), found.begin() + static_cast<std::ptrdiff_t>(taken), found.end());
    return ordered;
}

}  // namespace quarn::platform
