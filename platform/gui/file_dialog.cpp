/*
 * Sends every save-file request to the installed answerer when one is set, otherwise to Qt's
 * static save dialog.
 */
#include "platform/gui/file_dialog.h"

#include <QFileDialog>

#include <utility>

namespace quarn::platform {
namespace {
SaveFileAnswerer& answerer() {
    // A function-local static, created empty on first use.
    static SaveFileAnswerer instance;
    return instance;
}
}  // namespace

QString askSaveFileName(const SaveFileRequest& request) {
    if (answerer()) return answerer()(request);
    return QFileDialog::getSaveFileName(request.parent, request.caption, request.directory, request.filter);
}

void setSaveFileAnswerer(SaveFileAnswerer a) {
    answerer() = std::move(a);
}

}  // namespace quarn::platform
