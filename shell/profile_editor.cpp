#include "shell/profile_editor.h"

#include "core/app/display_profile.h"
#include "core/records/record_file_state.h"
#include "platform/gui/message_box.h"
#include "shell/damaged_file_notice.h"

#include <QCommonStyle>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

#include <sstream>

namespace quarn {

QLabel* normalLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(DisplayProfile::instance()->fontNormal);
    return label;
}

QString statusText(KZ::status status) {
    std::ostringstream text;
    text << status;
    return QString::fromStdString(text.str());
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
      damagedNotice_(new DamagedFileNotice(this)) {
    saveButton_->setObjectName(QString::fromLatin1(saveButtonName));
    saveButton_->setFont(DisplayProfile::instance()->fontNormal);
    connect(saveButton_, &QPushButton::clicked, this, [this] { save(); });
}

ProfileEditor::~ProfileEditor() = default;

void ProfileEditor::slotChanged() {
    offerSave(saveText_);
}

void ProfileEditor::showFileState(const RecordFileState& state) {
    damagedNotice_->showState(state);
    if (state.isDamaged() == fileDamaged_) return;
    fileDamaged_ = state.isDamaged();
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child != damagedNotice_) child->setEnabled(!fileDamaged_);
    }
}

void ProfileEditor::offerSave(const QString& text) {
    if (fileDamaged_) return;  // nothing is saved over a damaged file
    saveButton_->setText(text);
    saveButton_->setEnabled(true);
}

void ProfileEditor::markSaved() {
    saveButton_->setText(QStringLiteral("Saved"));
    saveButton_->setEnabled(false);
}

QScrollArea* ProfileEditor::scrollAreaFor(QWidget* inner) {
    auto* area = new QScrollArea(this);
    auto* style = new QCommonStyle;
    style->setParent(area);
    area->setStyle(style);
    area->setWidgetResizable(true);
    area->setWidget(inner);
    return area;
}

void ProfileEditor::tell(const QString& title, const QString& text) {
    platform::askQuestion(this, title, text, QMessageBox::Ok);
}

}  // namespace quarn
