#pragma once
// One column of selection buttons: a "New <kind>" button on top, then the record
// buttons in ascending isLessThan order. Clicking the New button asks for a new
// record; clicking any other reports it as the selection, but for a damaged
// record's row, which chooses nothing.
//
// The column shows its New button and its buttons only once it has been cleared:
// every user clears a column before it fills it.

#include "shell/damaged_row.h"

#include <QList>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QButtonGroup;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;

namespace quarn {

class RecordButton;
class SortableButton;

class ButtonSelectionWidget : public QWidget {
    Q_OBJECT

public:
    // The New button is hidden when the column may not create.
    ButtonSelectionWidget(const QString& kind, QWidget* parent, bool mayCreate);

    // Inserts after every button it is not less than, so equal buttons keep
    // their order of insertion.
    void insertButton(SortableButton* button);
    // Inserts a record's button, shown as the record's damaged row when its file
    // did not read whole.
    void insertButton(RecordButton* button, const std::optional<DamagedRow>& damage);
    // Deletes every button but the New button; their records are not freed.
    void clearButtons();
    // The record buttons of the exclusive group (the New button is not one).
    QList<QAbstractButton*> buttons() const;

    QPushButton* newButton() const { return newRecordButton; }

    // The "New <kind>" button on top of a column: a plain push button in the
    // medium font, white text.
    static QPushButton* makeNewButton(const QString& kind, QWidget* parent);

signals:
    void sigSelectionMade(QAbstractButton* button);
    void sigCreateNew();

public slots:
    void slotSelectionMade(QAbstractButton* button);

private:
    SortableButton* buttonAt(int layoutIndex) const;

    QVBoxLayout* columnLayout;
    QPushButton* newRecordButton;
    QButtonGroup* group;
    QSpacerItem* spacer;
    int nextButtonId = 1;
};

}  // namespace quarn
