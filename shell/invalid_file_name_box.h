#pragma once
// The message boxes the create and edit dialogs share: the refusal of a name
// that can't become a file or folder, the failed write of a record, and their
// other notices. Each has the single button OK; the failed write carries the error icon.

#include "foundation/failure.h"

#include <QString>

class QWidget;

namespace quarn {

void showDialogNotice(QWidget* parent, const QString& title, const QString& text);

// "Invalid Filename": says why `name` can't become a file or folder name; for
// a forbidden character it lists the characters no name may hold. Titles,
// captions and the dialogs all refuse a name with this box.
void showInvalidFileNameBox(QWidget* parent, const QString& name);

// "Title Too Long" when a file named `title` followed by `ending` leaves no
// room in its name for the temporary its save writes first: says how many
// bytes the title may use. Whether the title was refused.
bool refuseTitleWithoutRoom(QWidget* parent, const QString& title, const QString& ending);

// "File Write Error": a record could not be written or its folder not made or
// moved. The failure (the file and the reason) follows the box's usual text on
// a line of its own, and goes to the log as well.
void showFileWriteErrorBox(QWidget* parent, const KZ::file_result& failure);

// "Warning" at the opening of an edit of the active session's client or bike
// frame: a save may have to close the session.
void showActiveSessionEditWarning(QWidget* parent);

// True when the active session's record file lies inside `folder`, the folder
// of a client or bike frame: the session then uses that record, even when the
// home screen has read the record again into another object.
bool activeSessionLivesIn(const QString& folder);

}  // namespace quarn
