#pragma once
// The shell's part of the start-up, after the core: the start-up screen (whose
// login dialog reads the operators), a one-second pause, the main window built
// hidden behind it (reading the clients and opening the tracker, which brings up
// the login), then the event loop.

class QApplication;

namespace quarn {

struct ShellPageMakers;

// Runs the steps above, with the pages of the libraries above the shell made by
// `makers`, and returns the event loop's exit code.
int runShell(QApplication& app, const ShellPageMakers& makers);

}  // namespace quarn
