/*
 * Builds the dialog from three parts: a title field, a scroll area holding one check box per
 * catalogue measurement, and Cancel and Save buttons. Each check box is stored in codeBoxes
 * together with its measurement code, and Save reads the choice back through that list. Save
 * passes the checked codes and the typed title to refusal() before it changes anything. It then
 * clears and refills the group. A group this dialog created is moved into the current operator,
 * and the operator's file is written.
 */
#include "motion/pages/measurement_group_edit_dialog.h"

#include "core/app/display_profile.h"
#include "core/app/global_data.h"
#include "core/records/measurement_group.h"
#include "core/records/operator_files.h"
#include "core/records/user_operator.h"
#include "platform/gui/app_style.h"
#include "platform/gui/message_box.h"
#include "shell/invalid_file_name_box.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quarn {

QString MeasurementGroupEditDialog::placeholderTitle() {
    // The static is set on the first call and returned unchanged after that, so the title field
    // and refusal() always compare against the same string.
    static const QString text = QCoreApplication::translate("MeasurementGroup", "Enter title here");
    return text;
}

MeasurementGroupEditDialog::MeasurementGroupEditDialog(MeasurementGroup* editedGroup, QWidget* parent)
    : QDialog(parent), group(editedGroup) {
    // The window title is chosen from the argument before `group` is replaced below.
    setWindowTitle(editedGroup ? tr("Edit Measurement Group") : tr("New Measurement Group"));
    // Without a group, newGroup owns a fresh one and `group` points at it, so the rest of the
    // dialog edits through one pointer in both cases.
    if (!group) {
        newGroup = std::make_unique<MeasurementGroup>();
        group = newGroup.get();
    }
    const DisplayProfile* profile = DisplayProfile::instance();
    setMinimumSize(400, 600);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);

    // An untitled group shows the placeholder as real text in the field, which is why refusal()
    // has to reject it by comparing strings.
    titleEdit = new QLineEdit(group->title.isEmpty() ? placeholderTitle() : group->title, this);
    titleEdit->setObjectName(QStringLiteral("titleEdit"));
    titleEdit->setFont(profile->fontNormal);

    saveButton = new QPushButton(tr("Save"), this);
    saveButton->setObjectName(QStringLiteral("saveButton"));
    cancelButton = new QPushButton(tr("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    for (QPushButton* button : {saveButton, cancelButton}) button->setFont(profile->fontMedium);
    connect(saveButton, &QPushButton::clicked, this, &MeasurementGroupEditDialog::slotSaveClicked);
    connect(cancelButton, &QPushButton::clicked, this, &MeasurementGroupEditDialog::slotCancelClicked);

    auto* scrollArea = new QScrollArea(this);
    platform::applyWidgetStyle(*scrollArea, QStringLiteral("fusion"));
    scrollArea->setWidgetResizable(true);
    // buildCheckBoxes() reads group->contains(), so it must run after `group` has been set above.
    scrollArea->setWidget(buildCheckBoxes());

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cancelButton);
    buttons->addWidget(saveButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titleEdit, 1);
    // The stretch factors 1 : 20 : 1 give almost all of the height to the check-box list.
    layout->addWidget(scrollArea, 20);
    layout->addLayout(buttons, 1);
}

MeasurementGroupEditDialog::~MeasurementGroupEditDialog() = default;

QWidget* MeasurementGroupEditDialog::buildCheckBoxes() {
    auto* boxes = new QWidget;
    auto* layout = new QVBoxLayout(boxes);
    for (const SessionMeasurement& measurement : catalogue.measurements()) {
        auto* box = new QCheckBox(measurement.name, boxes);
        platform::applyWidgetStyle(*box, QStringLiteral("windowsvista"));
        box->setFont(DisplayProfile::instance()->fontNormal);
        // A box starts ticked when the group already holds that measurement's id.
        box->setChecked(group->contains(measurement.id));
        layout->addWidget(box);
        codeBoxes.emplace_back(box, measurement.id);
    }
    return boxes;
}

std::vector<int> MeasurementGroupEditDialog::checkedCodes() const {
    std::vector<int> codes;
    // The codes come back in catalogue order and are empty when no box is ticked, which refusal()
    // rejects.
    for (const auto& [box, code] : codeBoxes) {
        if (box->isChecked()) codes.push_back(code);
    }
    return codes;
}

// The first failing check wins. For example, with no box ticked and a blank title, only the
// missing-measurement message is shown.
QString MeasurementGroupEditDialog::refusal(const std::vector<int>& codes, const QString& title) const {
    if (codes.empty()) return tr("Please select at least one measurement");
    if (title.trimmed().isEmpty() || title == placeholderTitle()) return tr("Please enter a valid title");
    const UserOperator* op = GlobalData::instance()->currentOperator;
    // A new group is always checked for a duplicate title, while an edited group is checked only
    // when its title changed, so re-saving it under its own title passes.
    const bool renamed = newGroup || title != group->title;
    if (op && renamed && op->hasMeasurementGroup(title)) return tr("This title is already in use");
    return QString();
}

void MeasurementGroupEditDialog::slotSaveClicked() {
    const std::vector<int> codes = checkedCodes();
    const QString title = titleEdit->text();
    if (const QString why = refusal(codes, title); !why.isEmpty()) {
        platform::showPlainMessage(why, this);
        return;
    }
    // Clearing the group and then adding the ticked codes makes its contents exactly the current
    // choice.
    group->clear();
    for (int code : codes) group->addMeasurement(code);
    group->title = title;

    UserOperator* op = GlobalData::instance()->currentOperator;
    if (newGroup && op) {
        // Moving newGroup leaves it empty, and the operator now owns the group.
        op->addMeasurementGroup(std::move(newGroup));
        if (const KZ::file_result written = writeOperatorFile(*op); !written) {
            // The group stays in the profile and goes to the file with the next write.
            showFileWriteErrorBox(this, written);
        }
    }
    accept();
}

void MeasurementGroupEditDialog::slotCancelClicked() {
    reject();
}

}  // namespace quarn
