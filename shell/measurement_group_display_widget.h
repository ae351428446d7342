#pragma once
// One row of the profile screen's measurement-group list: the group's title with
// a delete and an edit button. Whatever a row changes, it asks the profile
// screen to reload, and the screen rebuilds every row, this one included.

#include <QWidget>

class QLabel;
class QPushButton;

namespace quarn {

class MeasurementGroup;

class MeasurementGroupDisplayWidget : public QWidget {
    Q_OBJECT

public:
    // The group belongs to the current operator and outlives the row.
    explicit MeasurementGroupDisplayWidget(MeasurementGroup* group, QWidget* parent = nullptr);

    MeasurementGroup* group() const { return group_; }

signals:
    void signalReloadProfile();

public slots:
    void slotEditMeasGroupClicked();
    void slotDeleteMeasGroupClicked();

private:
    MeasurementGroup* group_;
    QLabel* titleLabel;
    QPushButton* deleteButton;
    QPushButton* editButton;
};

}  // namespace quarn
