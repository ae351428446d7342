#pragma once
// Starts an outside program (the PDF converter, the PDF merger) and waits for it.
//
// A program is looked for in the "Scripts" folder first, each in a folder of its
// own ("Scripts/<name>/<name>", beside whatever files it brings), then beside
// QuarnApp, then on PATH. It is started from an argument list, never through a
// shell, reads nothing, and has a time limit, after which it is asked to stop
// (SIGTERM) and killed when it does not end soon after. What it
// writes on its error output goes to the log; its normal output is dropped.

#include <QString>
#include <QStringList>

namespace quarn::platform {

struct OutsideProgramRun {
    enum class Outcome {
        NotFound,    // no program of that name in any of the places
        NotStarted,  // found, but it could not be started
        TimedOut,    // still running at the time limit: stopped
        Crashed,     // ended by a signal
        Exited,      // ended by itself, with exitCode
    };
    Outcome outcome = Outcome::NotFound;
    int exitCode = -1;
    QString program;      // the path started, or the bare name when none was found
    QString errorOutput;  // what it wrote on its error output
};

class OutsideProgramRunner {
public:
    static constexpr int defaultTimeLimitMs = 30000;

    // `scriptsFolder`: the "Scripts" folder of the application-data folder;
    // `programFolder`: the folder of the running program.
    OutsideProgramRunner(const QString& scriptsFolder, const QString& programFolder,
                         int timeLimitMs = defaultTimeLimitMs);

    int timeLimitMs() const { return timeLimitMs_; }

    // The absolute path of the executable file `name` in the first place that has
    // one; empty when none has.
    QString find(const QString& name) const;

    // Runs `name` with `arguments` and waits for it. `environment` holds
    // "NAME=value" entries set on top of this process's environment.
    OutsideProgramRun run(const QString& name, const QStringList& arguments, const QStringList& environment = {}) const;

private:
    QString scriptsFolder_;
    QString programFolder_;
    int timeLimitMs_;
};

}  // namespace quarn::platform
