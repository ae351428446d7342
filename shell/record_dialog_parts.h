#pragma once
// What the create and edit dialogs share: their label-and-field rows, their
// Save and Cancel buttons, the question whether the active session uses the
// edited record, and the writes of a new or an edited record, each showing
// "File Write Error" when it fails.

#include "core/records/file_name_check.h"
#include "core/records/record_io.h"
#include "shell/invalid_file_name_box.h"

#include <QString>

#include <memory>

class QDialogButtonBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace KZ {
class serializable_base;
}

namespace quarn {

class Session;

// A label in column 0 and `field` (named `name`) in column 1 of `row`; the
// layout's widget owns both. A list field also takes a choice a screen reader
// makes in it.
void addFormRow(QGridLayout* layout, int row, const QString& label, QWidget* field, const QString& name);
QLineEdit* addFormTextRow(QGridLayout* layout, int row, const QString& label, const QString& name);

// Save and Cancel in a button box of `dialog`; Save is the default button and
// hands its focus to `focusField`. The caller connects and places them.
struct SaveCancelButtons {
    QDialogButtonBox* box;
    QPushButton* save;
    QPushButton* cancel;
};
SaveCancelButtons makeSaveCancelButtons(QWidget* dialog, QWidget* focusField);

// True when the active session uses `record`: it is the session's own record
// of that kind (picked by `ofSession`), or its folder holds the session's file.
bool activeSessionUses(const KZ::serializable_base* record, const KZ::serializable_base* (*ofSession)(const Session&));

// Writes a new record as `fileName` in the new `folder`. Returns the record,
// now the caller's, or null after the error box.
template <class Record>
Record* writeNewRecord(QWidget* dialog, std::unique_ptr<Record> record, const QString& folder, const QString& fileName,
                       const char* who) {
    if (const KZ::file_result written = writeRecordInNewFolder(*record, folder, fileName, who); !written) {
        showFileWriteErrorBox(dialog, written);
        return nullptr;
    }
    return record.release();
}

// Writes a copy of `record` that `fillIn` gives the dialog's fields, moving the
// record's folder to `folder`. `record` takes the new fields only once they
// are written, so a failed save leaves it as stored.
template <class Record, class FillIn>
bool writeEditedRecord(QWidget* dialog, Record& record, const QString& folder, const QString& fileName, FillIn fillIn) {
    Record edited = record;
    fillIn(edited);
    const KZ::file_result written =
        writeRecordInMovedFolder(edited, folderOfFile(toQString(record.file_name())), folder, fileName);
    if (!written) {
        showFileWriteErrorBox(dialog, written);
        return false;
    }
    record = edited;
    return true;
}

}  // namespace quarn
