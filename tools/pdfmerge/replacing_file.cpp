#include "tools/pdfmerge/replacing_file.h"

#include "foundation/temporary_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quarn::tools {

namespace {

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string reason() {
    return std::strerror(errno);
}

// The mode the new file takes: that of the file it replaces; a new report holds
// a client's health notes, so only its owner may read it.
mode_t modeFor(const std::string& target) {
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0) return existing.st_mode & 07777;
    return 0600;
}

// The temporary file a signal that ends the program must remove; empty when
// there is none. Only the signal handler and the blocked sections below touch it.
char pendingTemporary[PATH_MAX];

constexpr int endingSignals[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void removePendingAndEnd(int signal) {
    if (pendingTemporary[0] != '\0') ::unlink(pendingTemporary);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// Holds the ending signals back while alive, so the pending name and the file
// change together.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (int signal : endingSignals) sigaddset(&held, signal);
        ::sigprocmask(SIG_BLOCK, &held, &before_);
    }
    ~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t before_;
};

void removeOnEndingSignals() {
    struct sigaction action {};
    action.sa_handler = removePendingAndEnd;
    sigemptyset(&action.sa_mask);
    for (int signal : endingSignals) ::sigaction(signal, &action, nullptr);
}

void setPending(const std::string& path) {
    if (path.size() < sizeof pendingTemporary) {
        std::memcpy(pendingTemporary, path.c_str(), path.size() + 1);
    } else {
        pendingTemporary[0] = '\0';
    }
}

}  // namespace

ReplacingFile::ReplacingFile(std::string target) : target_(std::move(target)) {
    removeOnEndingSignals();
    const SignalsHeld held;
    KZ::string8 temporary;
    fd_ = KZ::create_temporary_beside(KZ::string8(target_), KZ::temporary_kind::content, temporary);
    if (fd_ < 0) {
        error_ = "cannot create a file in " + folderOf(target_) + " (" + reason() + ")";
        return;
    }
    temporary_ = temporary;
    setPending(temporary_);
    // The stream writes through writeAll, which keeps the first failure's
    // reason: a standard stream would only remember that one failed.
    stream_ = ::fopencookie(this, "wb", {nullptr, &ReplacingFile::writeAll, nullptr, &ReplacingFile::closeFile});
    if (stream_ == nullptr) {
        error_ = "cannot write " + temporary_ + " (" + reason() + ")";
        ::close(fd_);
        fd_ = -1;
        ::unlink(temporary_.c_str());
        temporary_.clear();
        setPending(temporary_);
    }
}

ssize_t ReplacingFile::writeAll(void* self, const char* bytes, std::size_t size) {
    ReplacingFile& file = *static_cast<ReplacingFile*>(self);
    // After a failed write the file has a gap: nothing more goes in.
    if (file.writeError_ != 0) return 0;
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(file.fd_, bytes + written, size - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            file.writeError_ = n < 0 ? errno : EIO;
            file.error_ = "cannot write " + file.target_ + " (" + std::strerror(file.writeError_) + ")";
            break;
        }
    }
    return static_cast<ssize_t>(written);
}

int ReplacingFile::closeFile(void* self) {
    ReplacingFile& file = *static_cast<ReplacingFile*>(self);
    const int closed = ::close(file.fd_);
    file.fd_ = -1;
    return closed;
}

ReplacingFile::~ReplacingFile() {
    discard();
}

void ReplacingFile::discard() {
    if (stream_ != nullptr) std::fclose(stream_);
    stream_ = nullptr;
    const SignalsHeld held;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
    setPending(temporary_);
}

bool ReplacingFile::commit() {
    if (stream_ == nullptr) return false;
    int error = 0;
    if (std::fflush(stream_) != 0) error = errno;
    // A file that missed a write is never whole, whatever the later steps say;
    // the first write that failed tells why.
    if (writeError_ != 0) {
        error = writeError_;
    } else if (error == 0 && std::ferror(stream_) != 0) {
        error = EIO;
    }
    if (error == 0 && ::fsync(fd_) != 0) error = errno;
    if (error == 0 && ::fchmod(fd_, modeFor(target_)) != 0) error = errno;
    if (std::fclose(stream_) != 0 && error == 0) error = errno;
    stream_ = nullptr;
    if (error != 0) {
        error_ = "cannot write " + target_ + " (" + std::strerror(error) + ")";
        discard();
        return false;
    }
    {
        const SignalsHeld held;
        if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
            error_ = "cannot replace " + target_ + " (" + reason() + ")";
            discard();
            return false;
        }
        temporary_.clear();
        setPending(temporary_);
    }
    // Makes the rename itself durable.
    const int folder = ::open(folderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

}  // namespace quarn::tools
