#include "video/saved_pair.h"

#include "foundation/atomic_file.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace quarn {
namespace {

KZ::string8 systemPath(const QString& path) {
    return KZ::string8(QFile::encodeName(path).toStdString());
}

// Closes a descriptor when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now; false (errno set) when the close reports a failed write.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool writeAll(int fd, const char* bytes, ssize_t count) {
    while (count > 0) {
        const ssize_t written = ::write(fd, bytes, static_cast<std::size_t>(count));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        count -= written;
    }
    return true;
}

// Copies `source` whole into a new temporary file of `target` (open to its
// owner alone) and puts it on the disk; `temporary` names it. Nothing is left
// behind on failure.
KZ::file_result copyToTemporary(const KZ::string8& source, const KZ::string8& target, KZ::string8& temporary) {
    Descriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0) return KZ::file_result::from_errno(source, "read", errno);
    Descriptor out(KZ::create_temporary_beside(target, KZ::temporary_kind::content, temporary));
    if (out.get() < 0) return KZ::file_result::from_errno(target, "write", errno);
    const auto fail = [&](const KZ::string8& file, const char* operation) {
        const int error = errno;
        std::remove(temporary.c_str());
        return KZ::file_result::from_errno(file, operation, error);
    };
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t got = ::read(in.get(), buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return fail(source, "read");
        if (got == 0) break;
        if (!writeAll(out.get(), buffer.data(), got)) return fail(target, "write");
    }
    if (::fsync(out.get()) != 0 || !out.close()) return fail(target, "write");
    return {};
}

}  // namespace

KZ::file_result saveVideoPair(const VideoPair& recording, const VideoPair& saved) {
    const bool second = QFileInfo::exists(recording.two);
    const KZ::string8 targetOne = systemPath(saved.one);
    const KZ::string8 targetTwo = systemPath(saved.two);
    KZ::string8 temporaryOne;
    KZ::string8 temporaryTwo;

    if (KZ::file_result copied = copyToTemporary(systemPath(recording.one), targetOne, temporaryOne); !copied)
        return copied;
    if (second) {
        if (KZ::file_result copied = copyToTemporary(systemPath(recording.two), targetTwo, temporaryTwo); !copied) {
            std::remove(temporaryOne.c_str());
            return copied;
        }
    }
    // Both copies are whole and on the disk: the renames (and the removal of an
    // old second file) roll forward from here, should the program be killed between them.
    std::vector<KZ::commit_step> steps{{temporaryOne, targetOne}};
    steps.push_back({second ? temporaryTwo : KZ::string8(), targetTwo});
    return KZ::commit_steps(steps);
}

}  // namespace quarn
