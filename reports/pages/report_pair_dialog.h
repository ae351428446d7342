#pragma once
// The shape both report-page dialogs share: two columns of ticked entries side by
// side, at most one tick in each, with Save and Cancel below. A second tick in a
// column is refused with a warning and undone.

#include <QDialog>
#include <QString>

#include <vector>

class QCheckBox;
class QGridLayout;
class QLabel;
class QPushButton;

namespace quarn {

class ReportPairDialog : public QDialog {
    Q_OBJECT

public:
    // The texts of the warning a second tick in a column brings.
    struct TooManyTicks {
        QString title;
        QString text;
    };

    ReportPairDialog(const QString& firstHeading, const QString& secondHeading, TooManyTicks tooMany, QWidget* parent);
    ~ReportPairDialog() override;

    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }
    // The check boxes of a column (0 the first, 1 the second), top to bottom.
    const std::vector<QCheckBox*>& entries(int column) const { return columns_[column].boxes; }

protected:
    // What the fitter is to choose, shown above the columns.
    void setInstruction(const QString& text);
    // The folder of the active session's file; empty without an active session.
    static QString activeSessionFolder();
    // Adds an entry at the bottom of a column, its box unticked.
    void addEntry(int column, const QString& label);
    // The index of the ticked entry of a column (the last one, should there be
    // several); -1 when none is ticked.
    int tickedEntry(int column) const;

protected slots:
    virtual void slotSaveButtonClicked() = 0;

private slots:
    void slotCancelButtonClicked();

private:
    struct Column {
        QGridLayout* grid = nullptr;
        std::vector<QCheckBox*> boxes;
    };

    void entryClicked(int column, QCheckBox* box);

    QLabel* instruction_;
    QPushButton* cancel_;
    QPushButton* save_;
    TooManyTicks tooMany_;
    Column columns_[2];
};

}  // namespace quarn
