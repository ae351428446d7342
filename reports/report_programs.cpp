/*
 * Runs the page converter and the merger through the shared runner and turns each run into a
 * file_result. convertPage clears the page's old PDF, runs the converter's command and accepts the
 * page when the run ended by itself and the file starts with the PDF signature. merge writes the
 * list file, sweeps merge leftovers, and compares the output's stamp before and after the run.
 * Only when the stamp shows no new file does the way the merger ended pick the reason given.
 */
#include "reports/report_programs.h"

#include "core/records/record_io.h"
#include "foundation/temporary_file.h"
#include "platform/file_stamp.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quarn {

namespace {

using Outcome = platform::OutsideProgramRun::Outcome;

QString tr(const char* text) {
    return QCoreApplication::translate("ReportPrograms", text);
}

QString programName(const platform::OutsideProgramRun& run) {
    return QFileInfo(run.program).fileName();
}

// Why a program did not end by itself in time; empty when it did.
QString endFailure(const platform::OutsideProgramRun& run, int timeLimitMs) {
    // Exited is the only outcome without a reason here; its exit code is left to the caller.
    switch (run.outcome) {
        case Outcome::NotFound:
            return tr("The program %1 was not found.").arg(run.program);
        case Outcome::NotStarted:
            return tr("The program %1 could not be started.").arg(run.program);
        case Outcome::TimedOut:
            // Whole seconds, truncated: a limit of 90500 ms reads as 90.
            return tr("%1 did not finish within %2 seconds.").arg(programName(run)).arg(timeLimitMs / 1000);
        case Outcome::Crashed:
            return tr("%1 stopped unexpectedly.").arg(programName(run));
        case Outcome::Exited:
            break;
    }
    return {};
}

bool startsAsPdf(const QString& path) {
    QFile file(path);
    // An unreadable file, or one shorter than five bytes, fails the check.
    return file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-";
}

// Removes `path`; false when something is still there.
bool removeFile(const QString& path) {
    if (QFile::remove(path)) return true;
    const QFileInfo left(path);
    // A failed remove still counts when nothing is left; a dangling link does not exist as a
    // target but is still a link, so it stays a failure.
    return !left.exists() && !left.isSymLink();
}

KZ::file_result failure(const QString& file, const char* operation, const QString& reason) {
    return KZ::file_result::failed(toString8(file), operation, toString8(reason));
}

// Removes the temporary files mergers ended by force left in the folder of
// `outputPath`, whatever report they were for: one stopped too late to clean up,
// or killed.
void removeMergeLeftovers(const QString& outputPath) {
    const QDir folder = QFileInfo(outputPath).absoluteDir();
    // Hidden files are included and links skipped; a leftover that cannot be removed is only
    // logged, never a failure of the merge.
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        if (KZ::is_merge_leftover(QFile::encodeName(name).toStdString()) && !QFile::remove(folder.filePath(name)))
            qWarning().noquote() << QStringLiteral("Error removing file: ") + folder.filePath(name);
    }
}

// The merge list; empty when written, else the reason.
QString writeMergeList(const QString& listPath, const QStringList& pdfs) {
    QByteArray lines;
    for (const QString& pdf : pdfs) {
        // A line break would split one entry into two list lines, so such a name is refused before
        // anything is written.
        if (pdf.contains(QLatin1Char('\n')) || pdf.contains(QLatin1Char('\r')))
            return tr("The file name %1 holds a line break.").arg(pdf);
        // Relative names are made absolute: "p1.pdf" in the folder /r becomes the line
        // "/r/p1.pdf;all;include" and CR LF.
        lines += QFileInfo(pdf).absoluteFilePath().toUtf8() + ";all;include\r\n";
    }
    QFile list(listPath);
    const bool written =
        list.open(QIODevice::WriteOnly | QIODevice::Truncate) && list.write(lines) == lines.size() && list.flush();
    list.close();
    if (!written) return list.errorString();
    return {};
}

}  // namespace

ReportPrograms::ReportPrograms(const platform::OutsideProgramRunner& runner, const PdfConverter& converter)
    : runner_(runner), converter_(converter) {}

KZ::file_result ReportPrograms::convertPage(const PdfPage& page) const {
    // A failed removal names the PDF; every later failure names the page's HTML file.
    if (!removeFile(page.pdfPath)) return failure(page.pdfPath, "remove", tr("The old file cannot be removed."));
    const ProgramCommand command = converter_.command(page);
    const platform::OutsideProgramRun run = runner_.run(command.program, command.arguments, command.environment);
    if (QString reason = endFailure(run, runner_.timeLimitMs()); !reason.isEmpty())
        return failure(page.htmlPath, "convert", reason);
    // A nonzero exit code is not looked at: a converter that ended by itself is judged by its file
    // alone.
    if (!startsAsPdf(page.pdfPath))
        return failure(page.htmlPath, "convert", tr("%1 wrote no PDF file.").arg(programName(run)));
    return {};
}

KZ::file_result ReportPrograms::merge(const QStringList& pdfs, const QString& listPath,
                                      const QString& outputPath) const {
    // The list comes first, so a refused name leaves the output and the folder untouched.
    if (QString reason = writeMergeList(listPath, pdfs); !reason.isEmpty()) return failure(listPath, "write", reason);
    removeMergeLeftovers(outputPath);
    const platform::FileStamp before = platform::fileStamp(outputPath);
    const platform::OutsideProgramRun run = runner_.run(
        QStringLiteral("pdfmerge"), {QFileInfo(listPath).absoluteFilePath(), QFileInfo(outputPath).absoluteFilePath()});
    // A merger that did not exit by itself may have left temporary files, so the folder is swept
    // again.
    if (run.outcome != Outcome::Exited) removeMergeLeftovers(outputPath);
    // The merger puts only a whole file in place, as its last step: once the
    // chosen file is new the report is made, however the merger then ended.
    const platform::FileStamp after = platform::fileStamp(outputPath);
    // A file that appeared, or whose stamp changed, is success; a missing or unchanged file falls
    // through to find the reason.
    if (after.exists && after != before) return {};
    if (QString reason = endFailure(run, runner_.timeLimitMs()); !reason.isEmpty())
        return failure(outputPath, "write", reason);
    if (run.exitCode != 0) {
        // Only the first line of the error output is kept: "pdfmerge: cannot open a.pdf" then more
        // lines gives "pdfmerge: cannot open a.pdf", and the next line drops the "pdfmerge: "
        // prefix.
        QString reason = run.errorOutput.trimmed().section(QLatin1Char('\n'), 0, 0);
        if (reason.startsWith(programName(run) + QStringLiteral(": "))) reason.remove(0, programName(run).size() + 2);
        return failure(outputPath, "write", tr("%1 could not join the pages: %2").arg(programName(run), reason));
    }
    // The merger exited with 0 yet left no new file.
    return failure(outputPath, "write", tr("%1 did not write it.").arg(programName(run)));
}

}  // namespace quarn
