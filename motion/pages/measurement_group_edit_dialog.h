#pragma once
// The modal editor of one of the current operator's measurement groups: a title
// and one check box per pose measurement of the catalogue.
//
// Save checks everything before it touches the group, so a refused Save leaves
// the group as it was and Cancel after it loses nothing. A new group joins the
// operator, and the operator's file is written, only when it is saved; an edited
// group changes in place and reaches the file with the operator's next write.

#include "motion/cyclist_measurement_container.h"

#include <QDialog>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace quarn {

class MeasurementGroup;

class MeasurementGroupEditDialog : public QDialog {
    Q_OBJECT

public:
    // Edits `group` in place; without a group the dialog makes a new, untitled
    // one and keeps it until Save hands it to the current operator.
    explicit MeasurementGroupEditDialog(MeasurementGroup* group, QWidget* parent = nullptr);
    ~MeasurementGroupEditDialog() override;

    // "Enter title here" in the program's language: what the title field shows
    // for a group without title, and the one title Save refuses besides blanks.
    static QString placeholderTitle();

signals:
    // For callers to connect; the dialog itself never emits it, since its callers
    // reload after the modal run.
    void signalReloadProfile();

public slots:
    // Checks the choice and the title, then stores them and closes; a refusal
    // says why in a message box and keeps the dialog open.
    void slotSaveClicked();
    void slotCancelClicked();

private:
    QWidget* buildCheckBoxes();
    std::vector<int> checkedCodes() const;
    // Why Save cannot store this choice and title; empty when it can.
    QString refusal(const std::vector<int>& codes, const QString& title) const;

    std::unique_ptr<MeasurementGroup> newGroup;  // until it is saved into the operator
    MeasurementGroup* group;
    CyclistMeasurementContainer catalogue;
    QLineEdit* titleEdit;
    QPushButton* saveButton;
    QPushButton* cancelButton;
    std::vector<std::pair<QCheckBox*, int>> codeBoxes;  // in catalogue order
};

}  // namespace quarn
