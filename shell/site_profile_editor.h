#pragma once
// The right half of the profile page: the installation's site record. Harness
// and webcam resolutions are open to everyone; the shop's details and logo to
// the administrator only.

#include "shell/profile_editor.h"

#include <vector>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace quarn {

class SiteProfileEditor : public ProfileEditor {
    Q_OBJECT

public:
    explicit SiteProfileEditor(QWidget* parent);
    ~SiteProfileEditor() override;

    // Fills the controls from the site record.
    void load() override;
    // Stores the controls into the site record and writes its file.
    void save() override;

    // Disables the shop's texts, the logo field and Browse: they are the
    // administrator's. Nothing enables them again.
    void lockAdminOnlyFields();

public slots:
    void slotCheckC920ForResolutionRequirements();
    void slotCheckOtherWebcamForResolutionRequirements();
    void slotShopLogoButtonClicked();

private:
    // "Site Save Error", naming the file and the reason.
    void tellFailedSave(const KZ::file_result& failure) override;

    QScrollArea* buildAllAccess();
    QScrollArea* buildAdminOnly();
    void connectControls();
    void warnIfHd(const QComboBox* box);

    QComboBox* harnessBox;
    QComboBox* c920Box;
    QComboBox* otherWebcamBox;
    QLineEdit* shopLogoField;
    QPushButton* shopLogoButton;
    std::vector<QLineEdit*> siteTextFields;  // in the order of the site texts
    QLineEdit* versionField;
};

}  // namespace quarn
