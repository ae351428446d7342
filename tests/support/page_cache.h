#pragma once
// A test's own files taken out of the page cache, so that reading them waits on
// the disk, whether a file is in memory, and whether reading it asks the disk.
// Only the file's own pages go: the rest of the machine's cache is left alone.

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/mman.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>
#include <string>

namespace quarn::test {

// Whether the files below `folder` are kept in memory only, with no disk to wait on.
inline bool onMemoryFileSystem(const std::string& folder) {
    struct statfs kind {};
    return ::statfs(folder.c_str(), &kind) == 0 && (kind.f_type == TMPFS_MAGIC || kind.f_type == RAMFS_MAGIC);
}

// Writes the file at `path` to the disk and drops its pages from memory; false
// when either fails.
inline bool dropFromMemory(const std::string& path) {
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return false;
    const bool dropped = ::fsync(file) == 0 && ::posix_fadvise(file, 0, 0, POSIX_FADV_DONTNEED) == 0;
    ::close(file);
    return dropped;
}

// Whether the first page of the file at `path` is in memory.
inline bool firstPageInMemory(const std::string& path) {
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return false;
    const long page = ::sysconf(_SC_PAGESIZE);
    void* mapped = ::mmap(nullptr, static_cast<std::size_t>(page), PROT_READ, MAP_SHARED, file, 0);
    ::close(file);
    if (mapped == MAP_FAILED) return false;
    unsigned char resident = 0;
    const bool answered = ::mincore(mapped, static_cast<std::size_t>(page), &resident) == 0;
    ::munmap(mapped, static_cast<std::size_t>(page));
    return answered && (resident & 1) != 0;
}

// The bytes this process has had the disk read; -1 where the system does not count them.
inline long long bytesReadFromDisk() {
    std::ifstream io("/proc/self/io");
    std::string field;
    long long bytes = 0;
    while (io >> field >> bytes)
        if (field == "read_bytes:") return bytes;
    return -1;
}

// Whether reading the first page of the file at `path` had the disk read
// anything: a page in memory, or one the disk is already reading (read ahead),
// costs none; the read waits for a read already under way. The bytes are this
// process's, so nothing else may read the disk meanwhile.
inline bool firstPageReadFromDisk(const std::string& path) {
    const long long before = bytesReadFromDisk();
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return false;
    char page[4096];
    const bool read = ::pread(file, page, sizeof page, 0) > 0;
    ::close(file);
    return read && bytesReadFromDisk() > before;
}

}  // namespace quarn::test
