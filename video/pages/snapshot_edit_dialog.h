#pragma once
// The caption dialog of a snapshot: shows the picture and saves it under the
// caption typed, for a snapshot just taken or one picked from the strip.
//
// A picture wider than the screen allows is made smaller first, and the
// snapshot keeps the smaller picture, so that is what gets saved. Save checks
// the caption, asks before it replaces another snapshot and stays open on any
// refusal or failure; it accepts once the file is written.

#include <QDialog>
#include <QString>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quarn {

class Snapshot;

class SnapshotEditDialog : public QDialog {
    Q_OBJECT

public:
    // `snapshot` is saved into `sessionFolder`; both must outlive the dialog.
    SnapshotEditDialog(Snapshot* snapshot, const QString& sessionFolder, QWidget* parent = nullptr);

    QLineEdit* captionEdit() const { return edit; }
    QPushButton* saveButton() const { return save; }
    QPushButton* cancelButton() const { return cancel; }

private slots:
    void slotSaveButtonClicked();
    void slotCancelButtonClicked();

private:
    Snapshot* snapshot;
    QString sessionFolder;
    QPushButton* save;
    QPushButton* cancel;
    QLineEdit* edit;
    QLabel* pictureLabel;
    QString promptText;
    QGridLayout* layout;
};

}  // namespace quarn
