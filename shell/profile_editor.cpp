/*
 * Implements the shared editor base. It has small factories for labels and group boxes in the
 * display profile's fonts, and a Save button that moves between offering a save, showing its
 * result, and locking the controls over a damaged file. A click clears lastSave_ and runs the
 * subclass's save(), then tells of a failure only when lastSave_ tests false afterwards.
 * showSaveResult() is what sets lastSave_.
 */
#include "shell/profile_editor.h"

#include "core/app/display_profile.h"
#include "core/records/record_file_state.h"
#include "platform/gui/message_box.h"
#include "shell/damaged_file_notice.h"
#include "shell/save_failed_notice.h"

#include <QCommonStyle>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

namespace quarn {

QLabel* normalLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(DisplayProfile::instance()->fontNormal);
    return label;
}

QGroupBox* titledGroup(const QString& title, QWidget* parent) {
    auto* group = new QGroupBox(title, parent);
    group->setFont(DisplayProfile::instance()->fontMedium);
    return group;
}

ProfileEditor::ProfileEditor(const QString& saveText, const char* saveButtonName, QWidget* parent)
    : QWidget(parent),
      saveText_(saveText),
      saveButton_(new QPushButton(saveText, this)),
      damagedNotice_(new DamagedFileNotice(this)),
      saveNotice_(new SaveFailedNotice(this)) {
    saveButton_->setObjectName(QString::fromLatin1(saveButtonName));
    saveButton_->setFont(DisplayProfile::instance()->fontNormal);
    connect(saveButton_, &QPushButton::clicked, this, [this] {
        // The reset comes first so that a result from an earlier click is never taken for this
        // one's.
        lastSave_ = {};
        save();
        if (!lastSave_) tellFailedSave(lastSave_);
    });
}

ProfileEditor::~ProfileEditor() = default;

void ProfileEditor::slotChanged() {
    offerSave(saveText_);
}

void ProfileEditor::showFileState(const RecordFileState& state) {
    damagedNotice_->showState(state);
    // Controls are switched only when the damage state changes; the notice above is refreshed on
    // every call.
    if (state.isDamaged() == fileDamaged_) return;
    fileDamaged_ = state.isDamaged();
    // Only direct children are switched, and the two notices are skipped so they stay readable.
    // The save button is a direct child, so it is disabled along with the rest.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child != damagedNotice_ && child != saveNotice_) child->setEnabled(!fileDamaged_);
    }
}

void ProfileEditor::offerSave(const QString& text) {
    if (fileDamaged_) return;  // nothing is saved over a damaged file
    saveButton_->setText(text);
    saveButton_->setEnabled(true);
}

// The result is kept for the click handler. After a failure, offerSave() still does nothing while
// the file is damaged, so the button stays as it was.
void ProfileEditor::showSaveResult(const KZ::file_result& saved) {
    lastSave_ = saved;
    saveNotice_->showResult(saved);
    if (!saved) {
        offerSave(saveText_);
        return;
    }
    saveButton_->setText(QStringLiteral("Saved"));
    saveButton_->setEnabled(false);
}

QScrollArea* ProfileEditor::scrollAreaFor(QWidget* inner) {
    auto* area = new QScrollArea(this);
    // Parenting the style to the area frees it with the area, because QWidget::setStyle does not
    // take ownership of the style.
    auto* style = new QCommonStyle;
    style->setParent(area);
    area->setStyle(style);
    area->setWidgetResizable(true);
    area->setWidget(inner);
    return area;
}

void ProfileEditor::tell(const QString& title, const QString& text) {
    // The answer is ignored, since OK is the only button offered.
    platform::askQuestion(this, title, text, QMessageBox::Ok);
}

}  // namespace quarn
