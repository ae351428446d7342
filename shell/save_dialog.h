#pragma once
// The small modal dialog in which the fitter types the title a record is saved
// under (a Kro activity, a capture, a pair of videos, a report page). The
// title becomes a file name, so Save refuses an empty title, any title the
// project's name check refuses, and a title too long for a whole record file
// name (the title followed by the caller's ending); each refusal is logged.
// Typing itself is never blocked. The dialog only collects the text: the caller
// runs exec() and reads title() when it answers Accepted.

#include <QDialog>
#include <QString>

class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quarn {

class SaveDialog : public QDialog {
    Q_OBJECT

public:
    // `fileNameEnding` is what the caller puts after the title in the file name,
    // such as ".kro".
    SaveDialog(const QString& initialTitle, const QString& fileNameEnding, QWidget* parent = nullptr);

    QString title() const;

    QLineEdit* titleEdit() const { return edit; }
    QPushButton* saveButton() const { return save; }
    QPushButton* cancelButton() const { return cancel; }

private slots:
    // Accepts only a title that passes; otherwise tells why and stays open.
    void slotOkClicked();

private:
    QLabel* prompt;
    QLineEdit* edit;
    QDialogButtonBox* buttons;
    QPushButton* save;
    QPushButton* cancel;
    QGridLayout* layout;
    const QString fileNameEnding_;
};

}  // namespace quarn
