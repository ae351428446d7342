/*
 * Builds the question from a header, one "- title" line for each activity and a closing question,
 * and returns true only when Yes is chosen.
 */
#include "shell/unsaved_data_question.h"

#include "platform/gui/message_box.h"

#include <QCoreApplication>

namespace quarn {

bool askDiscardUnsavedData(QWidget* parent, const QStringList& titles) {
    QString text = QCoreApplication::translate(
        "MainWidget", "The active session contains unsaved data in the following activities:\n");
    for (const QString& title : titles) text += QStringLiteral("\n- ") + title;
    text += QCoreApplication::translate("MainWidget", "\n\nAre you sure you want to discard these changes?");
    const int answer =
        platform::askQuestion(parent, QString(), text, QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel);
    return answer == QMessageBox::Yes;
}

}  // namespace quarn
