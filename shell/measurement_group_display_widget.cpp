/*
 * Builds one row showing a measurement group's title beside delete and edit buttons, and runs the
 * actions those buttons start. Edit passes the stored editor maker to runMeasurementGroupEditor,
 * which shows the editor modally. Delete asks for confirmation and removes the group from the
 * current operator. Each action that may have changed data ends by emitting signalReloadProfile.
 * After a delete the row holds a null group, so a second delete click does nothing.
 */
#include "shell/measurement_group_display_widget.h"

#include "core/app/display_profile.h"
#include "core/app/global_data.h"
#include "core/records/measurement_group.h"
#include "core/records/user_operator.h"
#include "platform/gui/message_box.h"

#include <QDialog>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include <memory>
#include <utility>

namespace quarn {

// An empty maker and a maker that returns no dialog both give false. Only a made dialog is run,
// and the unique_ptr deletes it once exec returns, whether it was accepted or rejected.
bool runMeasurementGroupEditor(const MeasurementGroupEditorMaker& maker, MeasurementGroup* group, QWidget* opener) {
    if (!maker) return false;
    const std::unique_ptr<QDialog> dialog(maker(group, opener));
    if (!dialog) return false;
    dialog->exec();
    return true;
}

MeasurementGroupDisplayWidget::MeasurementGroupDisplayWidget(MeasurementGroup* group,
                                                             MeasurementGroupEditorMaker editorMaker, QWidget* parent)
    : QWidget(parent), group_(group), editor(std::move(editorMaker)) {
    const DisplayProfile* profile = DisplayProfile::instance();
    // A null group gives an empty title, and the two accessible names below then read just "Delete
    // " and "Edit ".
    titleLabel = new QLabel(group ? group->title : QString(), this);
    titleLabel->setFont(profile->fontNormal);

    deleteButton = new QPushButton(this);
    deleteButton->setObjectName(QStringLiteral("deleteGroupButton"));
    // The row is near white: the dark icon reads on it, as the dark Edit icon does.
    deleteButton->setIcon(QIcon(QStringLiteral(":/Icons/Delete-Dark.png")));
    deleteButton->setAccessibleName(tr("Delete %1").arg(titleLabel->text()));
    deleteButton->setIconSize(profile->smallSquare);

    editButton = new QPushButton(this);
    editButton->setObjectName(QStringLiteral("editGroupButton"));
    editButton->setIcon(QIcon(QStringLiteral(":/Icons/Edit-Dark.png")));
    editButton->setIconSize(profile->smallSquare);
    editButton->setAccessibleName(tr("Edit %1").arg(titleLabel->text()));

    auto* layout = new QGridLayout(this);
    layout->addWidget(titleLabel, 0, 0, 1, 5);
    layout->addWidget(deleteButton, 0, 6);
    layout->addWidget(editButton, 0, 7);

    connect(deleteButton, &QPushButton::clicked, this, &MeasurementGroupDisplayWidget::slotDeleteMeasGroupClicked);
    connect(editButton, &QPushButton::clicked, this, &MeasurementGroupDisplayWidget::slotEditMeasGroupClicked);
}

// window() makes the top-level window the editor's parent rather than this small row.
void MeasurementGroupDisplayWidget::slotEditMeasGroupClicked() {
    if (runMeasurementGroupEditor(editor, group_, window())) {
        emit signalReloadProfile();  // whatever the editor's outcome
        return;
    }
    // Without an editor nothing changes, so there is nothing to reload.
    platform::askQuestion(this, tr("Edit Measurement Group"), tr("Editing measurement groups is not available yet."),
                          QMessageBox::Ok);
}

void MeasurementGroupDisplayWidget::slotDeleteMeasGroupClicked() {
    // Null after an earlier delete, or when the row was built without a group.
    if (!group_) return;
    const int answer = platform::askQuestion(this, QString(),
                                             tr("Are you sure you want to delete:") + QLatin1Char(' ') + group_->title,
                                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes) return;
    if (UserOperator* op = GlobalData::instance()->currentOperator) {
        op->removeMeasurementGroup(group_);  // the returned group is freed here
    }
    group_ = nullptr;
    emit signalReloadProfile();
}

}  // namespace quarn
