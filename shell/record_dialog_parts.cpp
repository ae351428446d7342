/*
 * Builds the shared pieces of the record dialogs: grid rows that pair a buddy label with a named
 * field, a Save and Cancel button box, and the test of whether the active session depends on a
 * record. A combo box put into a row is hooked so that a selection made in its closed popup view
 * becomes its current item.
 */
#include "shell/record_dialog_parts.h"

#include "core/app/global_data.h"
#include "core/records/session.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quarn {

namespace {

void followReaderChoice(QComboBox* list) {
    // A screen reader picks an item by selecting it in the list while the list
    // is closed; the box takes that item as its choice. (An open list is the
    // mouse's and the keyboard's, which choose as they always do.)
    QAbstractItemView* items = list->view();
    QObject::connect(items->selectionModel(), &QItemSelectionModel::selectionChanged, list,
                     [list, items](const QItemSelection& selected) {
                         // An open popup is left to its usual handling, and an empty selection,
                         // such as a clear, leaves the current choice unchanged.
                         if (items->isVisible() || selected.indexes().isEmpty()) return;
                         // Only the first selected index counts, and its row becomes the box's
                         // current index.
                         list->setCurrentIndex(selected.indexes().first().row());
                     });
}

}  // namespace

void addFormRow(QGridLayout* layout, int row, const QString& label, QWidget* field, const QString& name) {
    // Only combo boxes get the hook; any other field is added unchanged.
    if (auto* list = qobject_cast<QComboBox*>(field)) followReaderChoice(list);
    auto* text = new QLabel(label, layout->parentWidget());
    // The buddy lets the label's mnemonic move focus to the field.
    text->setBuddy(field);
    field->setObjectName(name);
    layout->addWidget(text, row, 0);
    layout->addWidget(field, row, 1);
}

QLineEdit* addFormTextRow(QGridLayout* layout, int row, const QString& label, const QString& name) {
    auto* field = new QLineEdit(layout->parentWidget());
    addFormRow(layout, row, label, field, name);
    return field;
}

SaveCancelButtons makeSaveCancelButtons(QWidget* dialog, QWidget* focusField) {
    auto* box = new QDialogButtonBox(dialog);
    QPushButton* save = box->addButton(QDialogButtonBox::Save);
    QPushButton* cancel = box->addButton(QDialogButtonBox::Cancel);
    save->setText(QDialogButtonBox::tr("Save"));
    cancel->setText(QDialogButtonBox::tr("Cancel"));
    save->setAutoDefault(true);
    // Any focus sent to Save goes to focusField instead, so Save itself never holds the focus.
    save->setFocusProxy(focusField);
    return {box, save, cancel};
}

bool activeSessionUses(const KZ::serializable_base* record, const KZ::serializable_base* (*ofSession)(const Session&)) {
    const Session* session = GlobalData::instance()->activeSession;
    // A null record or no active session gives false before either pointer is used. Otherwise the
    // record counts as used when it is the session's own record by identity, or when
    // activeSessionLivesIn accepts the folder of the record's file.
    return record && session &&
           (ofSession(*session) == record || activeSessionLivesIn(folderOfFile(toQString(record->file_name()))));
}

}  // namespace quarn
