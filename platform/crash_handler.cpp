#include "platform/crash_handler.h"

#include <QFile>

#include <execinfo.h>
#include <fcntl.h>
#include <setjmp.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace quarn::platform {
namespace {

constexpr std::array<int, 5> kFatalSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Everything the handler needs is prepared in fixed storage beforehand.
char g_dumpFolder[4096];
CrashCallback g_callback = nullptr;
void* g_context = nullptr;
struct sigaction g_previous[kFatalSignals.size()];
alignas(16) char g_altStack[64 * 1024];

// A tiny text builder over a fixed buffer, safe inside a signal handler.
class FixedText {
public:
    void add(const char* s) {
        while (*s && length_ + 1 < sizeof(text_)) text_[length_++] = *s++;
        text_[length_] = '\0';
    }
    void addHex(std::uintptr_t value, int minDigits) {
        char digits[2 * sizeof(value)];
        int n = 0;
        do {
            digits[n++] = "0123456789abcdef"[value & 0xF];
            value >>= 4;
        } while (value != 0 && n < static_cast<int>(sizeof(digits)));
        while (n < minDigits && n < static_cast<int>(sizeof(digits))) digits[n++] = '0';
        char out[sizeof(digits) + 1];
        for (int i = 0; i < n; ++i) out[i] = digits[n - 1 - i];
        out[n] = '\0';
        add(out);
    }
    void addDecimal(long value) {
        char digits[24];
        int n = 0;
        const bool negative = value < 0;
        unsigned long v = negative ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
        do {
            digits[n++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v != 0);
        char out[sizeof(digits) + 2];
        int k = 0;
        if (negative) out[k++] = '-';
        while (n > 0) out[k++] = digits[--n];
        out[k] = '\0';
        add(out);
    }
    const char* c_str() const { return text_; }
    std::size_t size() const { return length_; }

private:
    char text_[4200] = {};
    std::size_t length_ = 0;
};

void writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n <= 0) return;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

const char* signalName(int sig) {
    switch (sig) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGBUS:
            return "SIGBUS";
        case SIGFPE:
            return "SIGFPE";
        case SIGILL:
            return "SIGILL";
        case SIGABRT:
            return "SIGABRT";
        default:
            return "signal";
    }
}

// A report name unique to this process and moment: 8-4-4-4-12 hexadecimal digits.
void makeDumpId(FixedText& id) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const auto seconds = static_cast<std::uintptr_t>(now.tv_sec);
    const auto nanos = static_cast<std::uintptr_t>(now.tv_nsec);
    const auto pid = static_cast<std::uintptr_t>(getpid());
    id.addHex(seconds & 0xFFFFFFFFu, 8);
    id.add("-");
    id.addHex((nanos >> 16) & 0xFFFFu, 4);
    id.add("-");
    id.addHex(nanos & 0xFFFFu, 4);
    id.add("-");
    id.addHex((pid >> 16) & 0xFFFFu, 4);
    id.add("-");
    id.addHex(pid & 0xFFFFu, 12);
}

// The details that need no stack walk, on disk before the walk starts.
bool writeDetails(int fd, int sig, const siginfo_t* info) {
    FixedText head;
    head.add("signal: ");
    head.addDecimal(sig);
    head.add(" (");
    head.add(signalName(sig));
    head.add(")\nsignal code: ");
    head.addDecimal(info ? info->si_code : 0);
    head.add("\nfault address: 0x");
    head.addHex(reinterpret_cast<std::uintptr_t>(info ? info->si_addr : nullptr), 1);
    head.add("\nprocess: ");
    head.addDecimal(getpid());
    head.add("\nbacktrace:\n");
    writeAll(fd, head.c_str(), head.size());
    fsync(fd);
    return true;
}

void walkStack(int fd) {
    void* frames[64];
    const int count = backtrace(frames, 64);
    backtrace_symbols_fd(frames, count, fd);
}

StackWalk g_stackWalk = walkStack;
sigjmp_buf g_walkFault;

void onWalkFault(int) {
    siglongjmp(g_walkFault, 1);
}

// Runs the walk; a fault inside it (a broken frame the unwinder trips over)
// ends the walk instead of the report.
void walkStackGuarded(int fd) {
    constexpr int faults[] = {SIGSEGV, SIGBUS};
    struct sigaction guard {};
    guard.sa_handler = onWalkFault;
    guard.sa_flags = SA_ONSTACK;
    sigemptyset(&guard.sa_mask);
    struct sigaction before[2];
    for (int i = 0; i < 2; ++i) sigaction(faults[i], &guard, &before[i]);
    // The mask saved here (with the signal being handled blocked) comes back with the jump.
    if (sigsetjmp(g_walkFault, 1) == 0) {
        sigset_t unblock;
        sigemptyset(&unblock);
        for (int f : faults) sigaddset(&unblock, f);
        sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
        g_stackWalk(fd);
    } else {
        const char cut[] = "(the backtrace was cut short by a fault inside it)\n";
        writeAll(fd, cut, sizeof(cut) - 1);
    }
    for (int i = 0; i < 2; ++i) sigaction(faults[i], &before[i], nullptr);
}

void onFatalSignal(int sig, siginfo_t* info, void*) {
    FixedText id;
    makeDumpId(id);
    FixedText path;
    path.add(g_dumpFolder);
    path.add(id.c_str());
    path.add(".dmp");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    const bool written = fd >= 0 && writeDetails(fd, sig, info);
    // The log line and the signal's details are out before the walk, which
    // may fault itself.
    if (g_callback) g_callback(g_dumpFolder, id.c_str(), g_context, written);
    if (fd >= 0) {
        walkStackGuarded(fd);
        fsync(fd);
        ::close(fd);
    }

    // Die of the same signal, with its default action.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    raise(sig);
}

}  // namespace

CrashHandler::CrashHandler(const QString& dumpFolder, CrashCallback callback, void* context) {
    const QByteArray folder = QFile::encodeName(dumpFolder);
    if (static_cast<std::size_t>(folder.size()) + 64 >= sizeof(g_dumpFolder)) return;
    std::memcpy(g_dumpFolder, folder.constData(), static_cast<std::size_t>(folder.size()));
    g_dumpFolder[folder.size()] = '\0';
    g_callback = callback;
    g_context = context;

    // The first backtrace() loads its unwinder, which allocates: do it now, not in the handler.
    void* warmUp[1];
    backtrace(warmUp, 1);

    // A stack overflow leaves no stack to run the handler on; give it its own.
    stack_t alt{};
    alt.ss_sp = g_altStack;
    alt.ss_size = sizeof(g_altStack);
    sigaltstack(&alt, nullptr);

    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
        sigaction(kFatalSignals[i], &action, &g_previous[i]);
    }
    installed_ = true;
}

void CrashHandler::setStackWalk(StackWalk walk) {
    g_stackWalk = walk ? walk : walkStack;
}

CrashHandler::~CrashHandler() {
    if (!installed_) return;
    for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
        sigaction(kFatalSignals[i], &g_previous[i], nullptr);
    }
    g_callback = nullptr;
    g_context = nullptr;
}

}  // namespace quarn::platform
