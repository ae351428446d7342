#pragma once
// The dialog in which the signed-in operator keeps three free texts of their
// own. Save puts them into the operator; the profile screen's next save writes
// them to the operator's file.

#include <QDialog>

class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QTextEdit;

namespace quarn {

class PredefinedTextScreen : public QDialog {
    Q_OBJECT

public:
    explicit PredefinedTextScreen(QWidget* parent = nullptr);

private slots:
    void slotSaveClicked();

private:
    QLabel* labelA;
    QLabel* labelB;
    QLabel* labelC;
    QTextEdit* textA;
    QTextEdit* textB;
    QTextEdit* textC;
    QDialogButtonBox* buttonBox;
    QGridLayout* gridLayout;
};

}  // namespace quarn
