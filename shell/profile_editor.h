#pragma once
// The base of the profile page's two editors: one record's settings with a
// Save button of their own. A change enables the button again with its own
// text; a save shows "Saved" on it and disables it. A save that failed leaves
// the button offering it, is named below the controls with the reason until a
// save succeeds, and is told in a box when the button asked for it. A record
// file that does not read whole is named below the controls, which then take
// no change, and the editor never writes it.

#include "core/app/display_profile.h"
#include "foundation/failure.h"

#include <QString>
#include <QWidget>

class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace quarn {

class DamagedFileNotice;
class RecordFileState;
class SaveFailedNotice;

// The controls of the page: the display profile's normal font, and a name
// that tests find them by.
template <typename W>
W* normalWidget(QWidget* parent, const char* objectName) {
    auto* widget = new W(parent);
    widget->setFont(DisplayProfile::instance()->fontNormal);
    widget->setObjectName(QString::fromLatin1(objectName));
    return widget;
}
QLabel* normalLabel(const QString& text, QWidget* parent);
QGroupBox* titledGroup(const QString& title, QWidget* parent);

class ProfileEditor : public QWidget {
    Q_OBJECT

public:
    // `saveText` is the button's text whenever there is something to save.
    ProfileEditor(const QString& saveText, const char* saveButtonName, QWidget* parent);
    ~ProfileEditor() override;

    // Fills the controls from the record.
    virtual void load() = 0;
    // Writes the controls into the record and its file.
    virtual void save() = 0;

public slots:
    // A control changed: the button offers a save again.
    void slotChanged();

protected:
    QPushButton* saveButton() const { return saveButton_; }
    DamagedFileNotice* damagedNotice() const { return damagedNotice_; }
    SaveFailedNotice* saveNotice() const { return saveNotice_; }
    // Takes the state of the record's file: a damaged file is named, and every
    // control stops taking changes until a later look finds it whole or missing.
    void showFileState(const RecordFileState& state);
    bool fileDamaged() const { return fileDamaged_; }
    // Shows how a write of the record's file went: "Saved" after a success;
    // after a failure the button offers the save again and the notice names it.
    void showSaveResult(const KZ::file_result& saved);
    // Tells of a failed save that the button asked for.
    virtual void tellFailedSave(const KZ::file_result& failure) = 0;
    // The button offers a save under another text.
    void offerSave(const QString& text);
    // A notice of this page: a question box with the single button OK.
    void tell(const QString& title, const QString& text);
    // A resizable scroll area of this editor around `inner`, drawn with a
    // plain style of its own.
    QScrollArea* scrollAreaFor(QWidget* inner);

private:
    QString saveText_;
    QPushButton* saveButton_;
    DamagedFileNotice* damagedNotice_;
    SaveFailedNotice* saveNotice_;
    bool fileDamaged_ = false;
    KZ::file_result lastSave_;  // of the last save that wrote
};

}  // namespace quarn
