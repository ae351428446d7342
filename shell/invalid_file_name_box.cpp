/*
 * Builds the notices the create and edit dialogs show: a refusal text chosen from the
 * `FileNameProblem` that `fileNameProblem` reports, a title-length check that counts UTF-8 bytes,
 * a write-failure box, and the warning before editing the active session's records. Every plain
 * notice goes through `showDialogNotice`, which passes OK as the only button.
 * `activeSessionLivesIn` compares cleaned paths to tell whether the active session's file sits
 * below a given folder.
 */
#include "shell/invalid_file_name_box.h"

#include "core/app/global_data.h"
#include "core/records/file_name_check.h"
#include "core/records/record_io.h"
#include "core/records/session.h"
#include "platform/gui/message_box.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>

namespace quarn {

void showDialogNotice(QWidget* parent, const QString& title, const QString& text) {
    platform::askQuestion(parent, title, text, QMessageBox::Ok);
}

namespace {
// Every enumerator is named in the switch. `ForbiddenCharacter` and `None` break out to the shared
// text after it, which appends the characters `forbiddenFileNameCharacters` lists.
QString invalidFileNameText(FileNameProblem problem) {
    const char* const context = "InvalidFileNameBox";
    switch (problem) {
        case FileNameProblem::Empty:
            return QCoreApplication::translate(context, "The name is empty, please enter a name.");
        case FileNameProblem::DotName:
            return QCoreApplication::translate(context, "The name can not be \".\" or \"..\".");
        case FileNameProblem::ControlCharacter:
            return QCoreApplication::translate(context,
                                               "The name can not hold control characters such as a tab or a line "
                                               "break.");
        case FileNameProblem::OuterBlank:
            return QCoreApplication::translate(context, "The name can not begin or end with a blank.");
        case FileNameProblem::LeadingDot:
            return QCoreApplication::translate(context, "The name can not begin with \".\".");
        case FileNameProblem::TooLong:
            return QCoreApplication::translate(context,
                                               "The name is too long for a file name, it can hold at most %1 "
                                               "bytes.")
                .arg(kMaxFileNameBytes);
        case FileNameProblem::ForbiddenCharacter:
        case FileNameProblem::None:
            break;
    }
    return QCoreApplication::translate(
               context, "Invalid characters in filename, the following characters can not be used in a filename ") +
           forbiddenFileNameCharacters();
}
}  // namespace

void showInvalidFileNameBox(QWidget* parent, const QString& name) {
    showDialogNotice(parent, QCoreApplication::translate("InvalidFileNameBox", "Invalid Filename"),
                     invalidFileNameText(fileNameProblem(name)));
}

bool refuseTitleWithoutRoom(QWidget* parent, const QString& title, const QString& ending) {
    // The title itself is not logged, as it can be of any length.
    const int titleBytes = title.toUtf8().size();
    // The room left for the title is the record name limit minus the ending's own UTF-8 bytes. So
    // the longer the ending, the shorter the title may be.
    const int mostTitleBytes = kMaxRecordFileNameBytes - ending.toUtf8().size();
    // A title whose byte count equals the limit exactly still fits and is not refused.
    if (titleBytes <= mostTitleBytes) return false;
    qWarning().noquote() << "Save under a title: refused a title of" << titleBytes << "bytes; with" << ending
                         << "at most" << mostTitleBytes << "bytes fit in a file name";
    showDialogNotice(parent, QCoreApplication::translate("InvalidFileNameBox", "Title Too Long"),
                     QCoreApplication::translate("InvalidFileNameBox",
                                                 "This title is too long for a file name. Please shorten it to at "
                                                 "most %1 bytes (it has %2).")
                         .arg(mostTitleBytes)
                         .arg(titleBytes));
    // True tells the caller the save was refused; the box has already been shown.
    return true;
}

void showFileWriteErrorBox(QWidget* parent, const KZ::file_result& failure) {
    // The failure's text is both logged and appended to the box's text after a line break.
    const QString reason = toQString(failure.text());
    qDebug().noquote() << "File Write Error:" << reason;
    // An error, not a question: the box carries the error icon.
    platform::showCritical(parent, QStringLiteral("File Write Error"),
                           QStringLiteral("Error writing to file, the file may be open, or there may be invalid "
                                          "characters in the filename.") +
                               QLatin1Char('\n') + reason);
}

// The message is two separately translated halves joined by a run of 55 blanks.
void showActiveSessionEditWarning(QWidget* parent) {
    showDialogNotice(parent, QCoreApplication::translate("ActiveSessionEditWarning", "Warning"),
                     QCoreApplication::translate("ActiveSessionEditWarning",
                                                 "Editing certain fields in an active session object may require that "
                                                 "the active session be closed.  If") +
                         QString(55, QLatin1Char(' ')) +
                         QCoreApplication::translate("ActiveSessionEditWarning",
                                                     "that is the case, you will be prompted before discarding any "
                                                     "unsaved data."));
}

bool activeSessionLivesIn(const QString& folder) {
    const Session* session = GlobalData::instance()->activeSession;
    // With no active session or an empty folder, the answer is false without touching any path.
    if (!session || folder.isEmpty()) return false;
    const QString sessionFile = toQString(session->file_name());
    // Both paths go through `QDir::cleanPath`, and a '/' is appended to the folder, so only files
    // strictly below it match. For example, "/data/A" matches "/data/A/s.x" but not
    // "/data/AB/s.x", nor the folder path itself.
    return !sessionFile.isEmpty() &&
           QDir::cleanPath(sessionFile).startsWith(QDir::cleanPath(folder) + QLatin1Char('/'));
}

}  // namespace quarn
