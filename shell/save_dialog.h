#pragma once
// The small modal dialog in which the fitter types the title a record is saved
// under (a Kro activity, a capture, a pair of videos, a report page). The
// title becomes a file name, so Save refuses an empty title and any title the
// project's name check refuses; typing itself is never blocked. The dialog only
// collects the text: the caller runs exec() and reads title() when it answers
// Accepted.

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
    SaveDialog(const QString& initialTitle, QWidget* parent = nullptr);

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
};

}  // namespace quarn
