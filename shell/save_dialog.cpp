#include "shell/save_dialog.h"

#include "core/records/file_name_check.h"
#include "shell/invalid_file_name_box.h"
#include "shell/record_dialog_parts.h"

#include <QDebug>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quarn {

SaveDialog::SaveDialog(const QString& initialTitle, const QString& fileNameEnding, QWidget* parent)
    : QDialog(parent), fileNameEnding_(fileNameEnding) {
    setWindowTitle(tr("Save under a Title"));
    prompt = new QLabel(tr("Please enter a title:"), this);
    edit = new QLineEdit(initialTitle, this);
    prompt->setBuddy(edit);

    const SaveCancelButtons made = makeSaveCancelButtons(this, edit);
    buttons = made.box;
    save = made.save;
    cancel = made.cancel;
    // Enter in the title presses Save, never Cancel.
    save->setDefault(true);
    cancel->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, &SaveDialog::slotOkClicked);
    connect(cancel, &QPushButton::clicked, this, &SaveDialog::reject);

    layout = new QGridLayout(this);
    layout->addWidget(prompt, 0, 0, 1, 5);
    layout->addWidget(edit, 0, 5, 1, 10);
    layout->addWidget(buttons, 1, 0, 1, 15);
    edit->setFocus();
}

QString SaveDialog::title() const {
    return edit->text();
}

void SaveDialog::slotOkClicked() {
    const QString text = edit->text();
    if (text.isEmpty()) {
        qWarning() << "SaveDialog: refused an empty title";
        showDialogNotice(nullptr, QString(), tr("Please enter a title"));
        return;
    }
    // The whole file name must fit, with the temporary name of its atomic write.
    if (refuseTitleWithoutRoom(nullptr, text, fileNameEnding_)) return;
    // The one name check, so a title can never make a file name that leaves
    // the session's folder.
    if (!isValidFileName(text)) {
        qWarning().noquote() << "SaveDialog: refused the title" << text << "as a file name";
        showInvalidFileNameBox(nullptr, text);
        return;
    }
    accept();
}

}  // namespace quarn
