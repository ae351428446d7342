#pragma once
// The one question asked before unsaved work of the active session is thrown
// away: it lists the activities that hold unsaved data.

#include <QStringList>

class QWidget;

namespace quarn {

// True when the fitter answers Yes to discarding the unsaved data of the
// activities named by `titles`; Cancel is the default.
bool askDiscardUnsavedData(QWidget* parent, const QStringList& titles);

}  // namespace quarn
