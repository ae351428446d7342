#pragma once
// One row of the profile screen's measurement-group list: the group's title with
// a delete and an edit button. Whatever a row changes, it asks the profile
// screen to reload, and the screen rebuilds every row, this one included.

#include "shell/activity_page_makers.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace quarn {

class MeasurementGroup;

class MeasurementGroupDisplayWidget : public QWidget {
    Q_OBJECT

public:
    // The group belongs to the current operator and outlives the row; `editor`
    // makes the group's editor (unset while none exists).
    MeasurementGroupDisplayWidget(MeasurementGroup* group, MeasurementGroupEditorMaker editor,
                                  QWidget* parent = nullptr);

    MeasurementGroup* group() const { return group_; }

signals:
    void signalReloadProfile();

public slots:
    void slotEditMeasGroupClicked();
    void slotDeleteMeasGroupClicked();

private:
    MeasurementGroup* group_;
    MeasurementGroupEditorMaker editor;
    QLabel* titleLabel;
    QPushButton* deleteButton;
    QPushButton* editButton;
};

// Runs the editor that `maker` makes for `group` (null: a new group) modally
// over `opener`, and deletes it. False, with nothing shown, when no editor exists.
bool runMeasurementGroupEditor(const MeasurementGroupEditorMaker& maker, MeasurementGroup* group, QWidget* opener);

}  // namespace quarn
