/*
 * Locates a named program in the configured folders or on PATH and runs it under one time limit
 * shared by starting and finishing. A program that cannot be found leaves the outcome NotFound and
 * returns with its bare name; otherwise the outcome, exit code and error output are filled in as
 * the process ends, and the error output is also logged line by line.
 */
#include "platform/outside_program.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

namespace quarn::platform {

namespace {

// How long a program asked to stop has to end before it is killed.
constexpr int stopGraceMs = 2000;

bool isProgram(const QString& path) {
    const QFileInfo file(path);
    return file.isFile() && file.isExecutable();
}

void logErrorOutput(const QString& name, const QString& output) {
    // Any run of carriage returns and line feeds ends a line, so Windows and Unix line ends both
    // work and blank lines are dropped.
    const QStringList lines = output.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    for (const QString& line : lines) qDebug().noquote() << name + QStringLiteral(": ") + line;
}

}  // namespace

OutsideProgramRunner::OutsideProgramRunner(const QString& scriptsFolder, const QString& programFolder, int timeLimitMs)
    : scriptsFolder_(scriptsFolder), programFolder_(programFolder), timeLimitMs_(timeLimitMs) {}

QString OutsideProgramRunner::find(const QString& name) const {
    // An empty folder is skipped rather than taken for the working directory.
    QStringList candidates;
    // For the name tool, this candidate is <scripts>/tool/tool, the program inside a folder of its
    // own.
    if (!scriptsFolder_.isEmpty()) candidates << QDir(scriptsFolder_).filePath(name + QLatin1Char('/') + name);
    if (!programFolder_.isEmpty()) candidates << QDir(programFolder_).filePath(name);
    for (const QString& candidate : candidates)
        if (isProgram(candidate)) return QFileInfo(candidate).absoluteFilePath();
    // PATH is searched only when neither folder holds an executable file; an empty result means
    // the program was not found.
    return QStandardPaths::findExecutable(name);
}

OutsideProgramRun OutsideProgramRunner::run(const QString& name, const QStringList& arguments,
                                            const QStringList& environment) const {
    OutsideProgramRun result;
    result.program = find(name);
    if (result.program.isEmpty()) {
        result.program = name;
        qWarning().noquote() << QStringLiteral("Program not found: ") + name;
        return result;
    }

    QProcessEnvironment processEnvironment = QProcessEnvironment::systemEnvironment();
    for (const QString& entry : environment) {
        const int equals = entry.indexOf(QLatin1Char('='));
        // A later entry with the same name replaces an earlier one, and each entry overrides the
        // system value.
        processEnvironment.insert(entry.left(equals), entry.mid(equals + 1));
    }
    QProcess process;
    process.setProgram(result.program);
    process.setArguments(arguments);
    process.setProcessEnvironment(processEnvironment);
    // With standard input on the null device the program cannot wait for input; its normal output
    // is dropped the same way.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());

    QElapsedTimer clock;
    clock.start();
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(timeLimitMs_)) {
        result.outcome = OutsideProgramRun::Outcome::NotStarted;
        qWarning().noquote() << QStringLiteral("Cannot start ") + result.program + QStringLiteral(": ") +
                                    process.errorString();
        return result;
    }
    // The time the start took comes off the limit, never below zero: with a 30000 ms limit and
    // 1200 ms to start, the finish wait gets 28800 ms.
    const int left = static_cast<int>(std::max<qint64>(0, timeLimitMs_ - clock.elapsed()));
    if (!process.waitForFinished(left)) {
        // Asked first, so it can remove what it was writing; killed only when
        // it does not end.
        process.terminate();
        if (!process.waitForFinished(stopGraceMs)) {
            process.kill();
            // After kill the wait has no time limit, so the outcome is set only once the process
            // has ended.
            process.waitForFinished(-1);
        }
        result.outcome = OutsideProgramRun::Outcome::TimedOut;
        qWarning().noquote() << result.program +
                                    QStringLiteral(" still ran after %1 ms and was stopped").arg(timeLimitMs_);
    } else if (process.exitStatus() == QProcess::CrashExit) {
        result.outcome = OutsideProgramRun::Outcome::Crashed;
        qWarning().noquote() << result.program + QStringLiteral(" crashed");
    } else {
        result.outcome = OutsideProgramRun::Outcome::Exited;
        // exitCode keeps -1 for every other outcome.
        result.exitCode = process.exitCode();
        qDebug().noquote() << result.program + QStringLiteral(" exited with code %1").arg(result.exitCode);
    }
    result.errorOutput = QString::fromUtf8(process.readAllStandardError());
    logErrorOutput(name, result.errorOutput);
    return result;
}

}  // namespace quarn::platform
