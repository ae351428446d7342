#pragma once
// Writes a crash report when the program dies of a fatal signal.
//
// On SIGSEGV, SIGBUS, SIGFPE, SIGILL or SIGABRT the handler writes "<id>.dmp" into
// the dump folder: first the signal and the fault address, then it calls the
// completion callback, and only then walks the stack into the backtrace, so a
// broken stack that trips the walk costs the backtrace alone. Then it lets the
// signal end the process as it would have.
// Everything in the handler is async-signal-safe: no Qt, no allocation.

#include <QString>

namespace quarn::platform {

// Runs inside the signal handler: it may use only async-signal-safe calls.
// `dumpFolder` ends with "/"; `succeeded` tells whether the report was written.
using CrashCallback = bool (*)(const char* dumpFolder, const char* dumpId, void* context, bool succeeded);

// Writes the backtrace into the open report; runs inside the signal handler.
using StackWalk = void (*)(int fd);

// One per process; a second one replaces the first.
class CrashHandler {
public:
    CrashHandler(const QString& dumpFolder, CrashCallback callback, void* context);
    ~CrashHandler();
    CrashHandler(const CrashHandler&) = delete;
    CrashHandler& operator=(const CrashHandler&) = delete;

    // False when the folder path does not fit the handler's fixed buffer.
    bool isInstalled() const { return installed_; }

    // Replaces the stack walk (tests give one that faults); null restores it.
    static void setStackWalk(StackWalk walk);

private:
    bool installed_ = false;
};

}  // namespace quarn::platform
