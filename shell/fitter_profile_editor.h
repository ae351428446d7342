#pragma once
// The left half of the profile page: the signed-in operator's preferences
// (capture display, moving average, report page size and template,
// measurement groups, personal details and predefined texts), written to the
// operator's file.

#include "shell/activity_page_makers.h"
#include "shell/profile_editor.h"

#include <QString>

#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QVBoxLayout;

namespace quarn {

class UserOperator;

class FitterProfileEditor : public ProfileEditor {
    Q_OBJECT

public:
    // `groupEditor` makes the measurement-group editor (unset while none exists).
    FitterProfileEditor(MeasurementGroupEditorMaker groupEditor, QWidget* parent);
    ~FitterProfileEditor() override;

    // Fills the controls and the group rows from the signed-in operator.
    void load() override;
    // Stores the controls into the operator, writes its file and emits
    // signalProfileChanged().
    void save() override;

signals:
    // After every save.
    void signalProfileChanged();
    // A measurement group row changed the operator's groups.
    void signalReloadRequested();

public slots:
    void slotTarvelBoxClicked();
    void slotCreateNewMeasGroup();
    void slotPersonalDetailsButtonClicked();
    void slotAdvancedSettingsButtonClicked();
    void slotNotesButtonClicked();

private:
    QGroupBox* buildGeneralSettings();
    QGroupBox* buildMeasurementGroups();
    void connectControls();
    void loadSettings(UserOperator& op);
    void reloadMeasurementGroups();

    // Appends the template folders of one family to the template box and paths.
    void listTemplateFolders(bool tarvel);
    // Lists the templates of the family the Tarvel box chooses and selects the
    // operator's, telling when it is missing.
    void listTemplatesOfFamily(const UserOperator& op);
    // Selects "English_USA", or the first template when it is missing.
    void selectDefaultTemplate();
    // Writes the operator's file unless it is damaged; a failure is logged.
    KZ::file_result saveOperatorFile(const UserOperator& op);
    // The "File Write Error" box, naming the file and the reason.
    void tellFailedSave(const KZ::file_result& failure) override;

    QSpinBox* movingAverageBox;
    QComboBox* languageBox;
    QCheckBox* rangeDisplayBox;
    QCheckBox* diffColumnBox;
    QCheckBox* flexedKneeBox;
    QCheckBox* highContrastBox;
    QLabel* tarvelLabel;
    QCheckBox* tarvelBox;
    QComboBox* templateBox;
    QComboBox* pageSizeBox;
    QPushButton* personalDetailsButton;
    QPushButton* advancedButton;
    QPushButton* predefinedTextButton;
    std::vector<QString> templatePaths;

    QPushButton* createGroupButton;
    MeasurementGroupEditorMaker groupEditor;
    QVBoxLayout* groupRowsLayout;
};

}  // namespace quarn
