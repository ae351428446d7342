/*
 * Builds a dialog of three labelled editors in one grid and fills them from the signed-in operator
 * when there is one. Save copies all three back into that operator and accepts, while Cancel
 * rejects and leaves the operator as it was.
 */
#include "shell/predefined_text_screen.h"

#include "core/app/global_data.h"
#include "core/records/user_operator.h"
#include "platform/gui/keyboard_walk.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

namespace quarn {

PredefinedTextScreen::PredefinedTextScreen(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Predefined Text"));
    labelA = new QLabel(tr("Template A:"), this);
    labelB = new QLabel(tr("Template B:"), this);
    labelC = new QLabel(tr("Template C:"), this);
    textA = new QTextEdit(this);
    textB = new QTextEdit(this);
    textC = new QTextEdit(this);
    // Distinct object names tell the three editors of the same type apart when they are looked up
    // by name.
    textA->setObjectName(QStringLiteral("templateA"));
    textB->setObjectName(QStringLiteral("templateB"));
    textC->setObjectName(QStringLiteral("templateC"));
    // A template's tabs are part of the text it puts into a summary.
    for (QTextEdit* text : {textA, textB, textC}) platform::keepTabsTyped(*text);

    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* save = buttonBox->button(QDialogButtonBox::Ok);
    QPushButton* cancel = buttonBox->button(QDialogButtonBox::Cancel);
    save->setText(tr("Save"));
    cancel->setText(tr("Cancel"));
    // Cancel is taken off auto-default so that focusing it never makes it the dialog's default
    // button; Save stays the one that Enter presses from a button.
    save->setAutoDefault(true);
    cancel->setAutoDefault(false);

    gridLayout = new QGridLayout(this);
    gridLayout->addWidget(labelA, 0, 0, 1, 10);
    // Each editor spans five rows under its one-row label, across ten columns: A takes rows 1–5, B
    // rows 7–11, C rows 13–17, and the buttons sit in row 18.
    gridLayout->addWidget(textA, 1, 0, 5, 10);
    gridLayout->addWidget(labelB, 6, 0, 1, 10);
    gridLayout->addWidget(textB, 7, 0, 5, 10);
    gridLayout->addWidget(labelC, 12, 0, 1, 10);
    gridLayout->addWidget(textC, 13, 0, 5, 10);
    gridLayout->addWidget(buttonBox, 18, 0, 1, 10);
    setMinimumSize(600, 200);

    // The texts are the fitter's own words: shown and kept as plain text, so
    // anything that looks like markup survives a save unchanged.
    if (const UserOperator* op = GlobalData::instance()->currentOperator) {
        textA->setPlainText(op->predefinedTextA);
        textB->setPlainText(op->predefinedTextB);
        textC->setPlainText(op->predefinedTextC);
    }

    connect(save, &QPushButton::clicked, this, &PredefinedTextScreen::slotSaveClicked);
    // Cancel goes straight to reject, so the operator's texts keep their values from before the
    // dialog opened.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void PredefinedTextScreen::slotSaveClicked() {
    // With no current operator the typed texts are dropped, and the dialog still accepts, so Save
    // never keeps it open.
    if (UserOperator* op = GlobalData::instance()->currentOperator) {
        op->predefinedTextA = textA->toPlainText();
        op->predefinedTextB = textB->toPlainText();
        op->predefinedTextC = textC->toPlainText();
    }
    accept();
}

}  // namespace quarn
