#include "platform/record_file_walk.h"

#include "platform/parallel_work.h"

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
#include <functional>
#include <iterator>

#include <strings.h>

namespace quarn::platform {

bool walkSkips(std::string_view entryName) {
    return entryName.empty() || entryName == "." || entryName == "..";
}

namespace {

enum class EntryKind { file, folder, other };

struct Entry {
    std::string name;
    EntryKind kind;
    bool linked = false;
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
            const bool linked = record->d_type == DT_LNK;
            if (record->d_type == DT_REG)
                kind = EntryKind::file;
            else if (record->d_type == DT_DIR)
                kind = EntryKind::folder;
            else if (linked || record->d_type == DT_UNKNOWN)
                kind = lookUpKind(folder, name, linked);
            if (kind != EntryKind::other) entries.push_back({name, kind, linked});
        }
    }
    return entries;
}

// Folders below the walk's start are opened without following a link.
int openFolder(int parent, const char* name) {
    return ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Asks the disk for a record's content without waiting for it, so that it is in
// memory by the time the record is read (once the walk below its folder is done,
// or after the walk).
void askAhead(int folder, const char* name) {
    const int file = ::openat(folder, name, O_RDONLY | O_CLOEXEC);
    if (file < 0) return;
    ::posix_fadvise(file, 0, 0, POSIX_FADV_WILLNEED);
    ::close(file);
}

// `name` in the folder `path`; `name` itself where `path` is empty.
std::string joined(const std::string& path, const std::string& name) {
    return path.empty() ? name : path + "/" + name;
}

// Which files a walk takes: those of one name (see findRecordFiles) as records,
// and the plain files whose name `wanted` takes as others.
struct Walk {
    std::string fileName;
    std::function<bool(std::string_view)> wanted;
    std::function<void(const std::string&)> recordFound;
    // Set once the walk has had to read folders from the disk: the records it
    // finds then are on the disk too, and their reads are started while it walks.
    mutable std::atomic<bool> fromDisk{false};

    bool takesByName(const Entry& entry, bool hasExactName) const {
        return !fileName.empty() && entry.name.size() == fileName.size() &&
               (entry.name == fileName || (!hasExactName && ::strcasecmp(entry.name.c_str(), fileName.c_str()) == 0));
    }

    // The matching files among `entries` of the open folder `folder` at `path`,
    // appended to `found` as `path`/name (the places of its records in
    // `found.records` to `own`); the subfolders are handed to `folderFound`.
    template <class FolderFound>
    void takeFiles(int folder, const std::string& path, const std::vector<Entry>& entries, FoundFiles& found,
                   std::vector<std::size_t>& own, FolderFound folderFound) const {
        const bool hasExactName = !fileName.empty() && std::any_of(entries.begin(), entries.end(), [&](const Entry& e) {
            return e.kind == EntryKind::file && e.name == fileName;
        });
        for (const Entry& entry : entries) {
            if (entry.kind == EntryKind::folder) {
                folderFound(entry);
            } else if (takesByName(entry, hasExactName)) {
                own.push_back(found.records.size());
                found.records.push_back(joined(path, entry.name));
                if (fromDisk) askAhead(folder, entry.name.c_str());
            } else if (wanted && !entry.linked && wanted(entry.name)) {
                found.others.push_back(joined(path, entry.name));
            }
        }
    }

    // Hands the records at the places `own` in `found.records`, which lie below
    // `base`, to recordFound.
    void handOver(const std::string& base, const FoundFiles& found, const std::vector<std::size_t>& own) const {
        if (!recordFound) return;
        for (const std::size_t i : own) recordFound(joined(base, found.records[i]));
    }

    // Depth-first below the open folder `folder` at `path` below `base`; closes
    // it. The files found are kept as paths below `base`: a record in the top
    // folder of a walking thread's share is kept by its name alone, short enough
    // to need no memory of its own, so the thread leaves nothing behind in its
    // memory pool once its share is put in order.
    void walk(int folder, const std::string& base, const std::string& path, FoundFiles& found) const {
        const std::vector<Entry> entries = listFolder(folder);
        std::vector<std::size_t> own;
        takeFiles(folder, path, entries, found, own, [&](const Entry& sub) {
            const int opened = openFolder(folder, sub.name.c_str());
            if (opened >= 0) walk(opened, base, joined(path, sub.name), found);
        });
        ::close(folder);
        // By now a record read ahead has most likely come from the disk.
        handOver(base, found, own);
    }
};

// The root's own files `found` with each subfolder's `shares` put in between, in
// the order one walk would find them: `place[i]` is how many of the root's files
// came before subfolder i.
std::vector<std::string> inWalkOrder(std::vector<std::string>& found, std::vector<std::vector<std::string>>& shares,
                                     const std::vector<std::size_t>& place) {
    std::vector<std::string> ordered;
    ordered.reserve(found.size() + shares.size());
    std::size_t taken = 0;
    for (std::size_t i = 0; i < shares.size(); ++i) {
        std::move(found.begin() + static_cast<std::ptrdiff_t>(taken),
                  found.begin() + static_cast<std::ptrdiff_t>(place[i]), std::back_inserter(ordered));
        taken = place[i];
        std::move(shares[i].begin(), shares[i].end(), std::back_inserter(ordered));
    }
    std::move(found.begin() + static_cast<std::ptrdiff_t>(taken), found.end(), std::back_inserter(ordered));
    return ordered;
}

FoundFiles walkFolder(const std::string& folder, const Walk& walk) {
    std::string root = folder;
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    // The start folder is the user's choice and may be a link (data kept on
    // another disk): it is resolved once, here, and the walk goes on from what it
    // names. Links below it are not followed.
    const int opened = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (opened < 0) {
        // A data root that does not exist yet (the first start) holds no records.
        if (errno != ENOENT) qDebug() << "Error walking" << QString::fromStdString(folder) << std::strerror(errno);
        return {};
    }
    FoundFiles found;
    std::vector<Entry> subfolders;
    // The root's own files keep their place among its subfolders' files: each
    // subfolder's share is put in after the files found before it.
    std::vector<std::size_t> recordsBefore;
    std::vector<std::size_t> othersBefore;
    std::vector<std::size_t> own;
    walk.takeFiles(opened, root, listFolder(opened), found, own, [&](const Entry& sub) {
        subfolders.push_back(sub);
        recordsBefore.push_back(found.records.size());
        othersBefore.push_back(found.others.size());
    });

    std::vector<FoundFiles> shares(subfolders.size());
    runInParallel(subfolders.size(), 64, [&](std::size_t i) {
        const std::uint64_t before = blocksReadByThisThread();
        const int sub = openFolder(opened, subfolders[i].name.c_str());
        if (sub >= 0) walk.walk(sub, root + "/" + subfolders[i].name, std::string(), shares[i]);
        if (blocksReadByThisThread() != before) walk.fromDisk = true;
    });
    ::close(opened);
    walk.handOver(std::string(), found, own);

    std::vector<std::vector<std::string>> recordShares(shares.size());
    std::vector<std::vector<std::string>> otherShares(shares.size());
    for (std::size_t i = 0; i < shares.size(); ++i) {
        const std::string folder = root + "/" + subfolders[i].name;
        for (const std::string& record : shares[i].records) recordShares[i].push_back(joined(folder, record));
        for (const std::string& other : shares[i].others) otherShares[i].push_back(joined(folder, other));
    }
    return {inWalkOrder(found.records, recordShares, recordsBefore),
            inWalkOrder(found.others, otherShares, othersBefore)};
}

}  // namespace

std::vector<std::string> findRecordFiles(const std::string& folder, const std::string& fileName) {
    return walkFolder(folder, Walk{fileName, {}, {}}).records;
}

std::vector<std::string> findFiles(const std::string& folder, std::function<bool(std::string_view)> wanted) {
    return walkFolder(folder, Walk{std::string(), std::move(wanted), {}}).others;
}

FoundFiles findRecordAndOtherFiles(const std::string& folder, const std::string& fileName,
                                   std::function<bool(std::string_view)> wanted,
                                   const std::function<void(const std::string&)>& recordFound) {
    return walkFolder(folder, Walk{fileName, std::move(wanted), recordFound});
}

}  // namespace quarn::platform
