#pragma once
// The main window's profile page. The left half edits the signed-in operator's
// preferences (capture display, moving average, report page size and template,
// measurement groups, personal details and predefined texts) and writes them to
// the operator's file; the right half edits the installation's site record:
// harness and webcam resolutions for everyone, the shop's details for the
// administrator only.
//
// Nothing is loaded until slotReloadProfile(), which the main window calls once
// an operator has signed in. Every reload ends with a save, and so does leaving
// the page.

#include "shell/activity_page_makers.h"

#include <QString>
#include <QWidget>

#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHideEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QVBoxLayout;

namespace quarn {

class UserOperator;

class ProfileScreen : public QWidget {
    Q_OBJECT

public:
    // `groupEditor` makes the measurement-group editor (unset while none exists).
    explicit ProfileScreen(MeasurementGroupEditorMaker groupEditor, QWidget* parent = nullptr);
    ~ProfileScreen() override;

signals:
    // After every save of the operator's settings.
    void signalProfileChanged();

public slots:
    void slotReloadProfile();
    void slotUpdateAndWriteProfile();
    void slotSaveSiteButtonClicked();
    void slotFitterProfileChanged();
    void slotSiteProfileChanged();
    void slotTarvelBoxClicked();
    void slotCreateNewMeasGroup();
    void slotPersonalDetailsButtonClicked();
    void slotAdvancedSettingsButtonClicked();
    void slotNotesButtonClicked();
    void slotCheckC920ForResolutionRequirements();
    void slotCheckOtherWebcamForResolutionRequirements();
    void slotShopLogoButtonClicked();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QGroupBox* buildGeneralSettings();
    QGroupBox* buildMeasurementGroups();
    QScrollArea* buildSiteAllAccess();
    QScrollArea* buildSiteAdminOnly();
    QScrollArea* scrollAreaFor(QWidget* inner);
    void connectControls();

    void loadFitterProfile(UserOperator& op);
    void reloadMeasurementGroups();
    void loadSiteProfile();
    void lockAdminOnlyFields();

    // Appends the template folders of one family to the template box and paths.
    void listTemplateFolders(bool tarvel);
    void saveOperatorFile(UserOperator& op);
    void tell(const QString& title, const QString& text);
    void warnIfHd(const QComboBox* box);

    // General settings.
    QLabel* fitterHeader;
    QLabel* siteHeader;
    QGroupBox* generalSettingsGroup;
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

    // Measurement groups.
    MeasurementGroupEditorMaker groupEditor;
    QGroupBox* measurementGroupsGroup;
    QPushButton* createGroupButton;
    QVBoxLayout* groupRowsLayout;

    // Site, all access.
    QGroupBox* siteAllAccessGroup;
    QComboBox* harnessBox;
    QComboBox* c920Box;
    QComboBox* otherWebcamBox;

    // Site, administrator only.
    QGroupBox* siteAdminGroup;
    QLineEdit* shopLogoField;
    QPushButton* shopLogoButton;
    std::vector<QLineEdit*> siteTextFields;  // in the order of the site texts
    QLineEdit* versionField;

    QPushButton* saveFitterButton;
    QPushButton* saveSiteButton;
};

}  // namespace quarn
