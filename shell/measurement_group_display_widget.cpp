#include "shell/measurement_group_display_widget.h"

#include "core/app/display_profile.h"
#include "core/app/global_data.h"
#include "core/records/measurement_group.h"
#include "core/records/user_operator.h"
#include "platform/message_box.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace quarn {

MeasurementGroupDisplayWidget::MeasurementGroupDisplayWidget(MeasurementGroup* group, QWidget* parent)
    : QWidget(parent), group_(group) {
    const DisplayProfile* profile = DisplayProfile::instance();
    titleLabel = new QLabel(group ? group->title : QString(), this);
    titleLabel->setFont(profile->fontNormal);

    deleteButton = new QPushButton(this);
    deleteButton->setObjectName(QStringLiteral("deleteGroupButton"));
    deleteButton->setIcon(QIcon(QStringLiteral(":/Icons/Delete-Bright.png")));
    deleteButton->setIconSize(profile->smallSquare);

    editButton = new QPushButton(this);
    editButton->setObjectName(QStringLiteral("editGroupButton"));
    editButton->setIcon(QIcon(QStringLiteral(":/Icons/Edit-Dark.png")));
    editButton->setIconSize(profile->smallSquare);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(titleLabel);
    layout->addStretch();
    layout->addWidget(deleteButton);
    layout->addWidget(editButton);

    connect(deleteButton, &QPushButton::clicked, this, &MeasurementGroupDisplayWidget::slotDeleteMeasGroupClicked);
    connect(editButton, &QPushButton::clicked, this, &MeasurementGroupDisplayWidget::slotEditMeasGroupClicked);
}

void MeasurementGroupDisplayWidget::slotEditMeasGroupClicked() {
    // The group editor comes with the motion-capture pages; until then the
    // button says so and nothing changes, so there is nothing to reload.
    platform::askQuestion(this, tr("Edit Measurement Group"), tr("Editing measurement groups is not available yet."),
                          QMessageBox::Ok);
}

void MeasurementGroupDisplayWidget::slotDeleteMeasGroupClicked() {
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
