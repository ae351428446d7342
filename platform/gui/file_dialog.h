#pragma once
// The one way the program asks for a file name to save under. Tests install an
// answerer that replies instead of showing the dialog.

#include <QString>

#include <functional>

class QWidget;

namespace quarn::platform {

// Everything the dialog shows, as the answerer sees it.
struct SaveFileRequest {
    QWidget* parent = nullptr;
    QString caption;
    QString directory;  // where the dialog starts
    QString filter;     // "PDF (*.pdf)"
};

// Answers in place of the user: the chosen path, or empty for Cancel.
using SaveFileAnswerer = std::function<QString(const SaveFileRequest&)>;

// Shows the save dialog (or asks the answerer); empty when cancelled.
QString askSaveFileName(const SaveFileRequest& request);

// An empty answerer restores the real dialog.
void setSaveFileAnswerer(SaveFileAnswerer answerer);

}  // namespace quarn::platform
