/*
 * Builds two scrolled groups: one open to everyone, with the harness box and two webcam resolution
 * boxes, and one for the administrator, with the shop logo path, the ten site texts and a
 * read-only version field. kSiteTexts pairs each label with a member pointer into site. load and
 * save therefore copy between siteTextFields and the site singleton by index, in the order the
 * fields were built. Every box or text change calls slotChanged. Choosing the HD resolution in
 * either webcam box shows a warning about the port. save stores and writes nothing while the file
 * is damaged, and otherwise hands the write result to showSaveResult.
 */
#include "shell/site_profile_editor.h"

#include "core/app/display_profile.h"
#include "core/app/global_data.h"
#include "core/records/record_file_state.h"
#include "core/records/record_io.h"
#include "core/records/site.h"
#include "platform/gui/app_style.h"
#include "platform/gui/message_box.h"
#include "shell/damaged_file_notice.h"
#include "shell/save_failed_notice.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

#include <utility>

namespace quarn {
namespace {

// Compared in warnIfHd; it is also the first entry of kResolutions, so both resolution boxes start
// at it.
const QString kHdResolution = QStringLiteral("1920x1080");

// The ten shop texts of the administrator's part, in the order they are shown.
struct SiteText {
    // Untranslated source text, marked for the ProfileScreen context; pageText translates it for
    // display.
    const char* label;
    // Member pointer into site, applied as s.*member by both load and save.
    QString site::*member;
};
// The order here fixes the row of each text and the index of its field in siteTextFields; load and
// save rely on the two matching.
const SiteText kSiteTexts[] = {
    {QT_TRANSLATE_NOOP("quarn::ProfileScreen", "Site Name: "), &site::name},
    {QT_TRANSLATE_NOOP("quarn::ProfileScreen", "City: "), &site::city},
    {QT_TRANSLATE_NOOP("quarn::ProfileScreen", "Address 1: "), &site::address},
    {QT_TRANSLATE_NOOP("quarn::ProfileScreen", "Address 2: "), &site::address2},
    {QT_TRANSLATE_NOOP("quarn::ProfileScreen", "Phone Number: "), &site::phone},
    {QT_TRANSLATE_NOOP("quarn::ProfileScreen", "Website: "), &site::web},
    {QT_TRANSLATE_NOOP("quarn::ProfileScreen", "Country: "), &site::country},
    {QT_TRANSLATE_NOOP("quarn::ProfileScreen", "Province/State: "), &site::province},
    {QT_TRANSLATE_NOOP("quarn::ProfileScreen", "Postal Code: "), &site::postalcode},
    {QT_TRANSLATE_NOOP("quarn::ProfileScreen", "Hours: "), &site::hours},
};

const QStringList kResolutions = {kHdResolution, QStringLiteral("1280x720"), QStringLiteral("800x600"),
                                  QStringLiteral("640x480")};

// Uses the same ProfileScreen context that QT_TRANSLATE_NOOP marked the labels in, so they find
// their translations.
QString pageText(const char* text) {
    return QCoreApplication::translate("quarn::ProfileScreen", text);
}

}  // namespace

SiteProfileEditor::SiteProfileEditor(QWidget* parent)
    : ProfileEditor(QStringLiteral("Save Site Profile"), "saveSiteButton", parent) {
    // Rows from top to bottom: the all-access group, the admin group, the save button, the
    // damaged-file notice and the save notice.
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buildAllAccess(), 0, 0, Qt::AlignTop);
    layout->addWidget(buildAdminOnly(), 1, 0);
    layout->addWidget(saveButton(), 2, 0, Qt::AlignHCenter);
    layout->addWidget(damagedNotice(), 3, 0);
    layout->addWidget(saveNotice(), 4, 0);
    // Only the admin group grows with the page.
    layout->setRowStretch(1, 1);
    // Called last, because it connects every box and field built above.
    connectControls();
}

SiteProfileEditor::~SiteProfileEditor() = default;

QScrollArea* SiteProfileEditor::buildAllAccess() {
    QGroupBox* group = titledGroup(tr("Site Profile (All Access)"), nullptr);
    harnessBox = normalWidget<QComboBox>(group, "harnessBox");
    // Index 0 is Wired and index 1 is Wireless; load and save rely on this order.
    harnessBox->addItems({QStringLiteral("Wired"), QStringLiteral("Wireless")});
    c920Box = normalWidget<QComboBox>(group, "c920Box");
    c920Box->addItems(kResolutions);
    otherWebcamBox = normalWidget<QComboBox>(group, "otherWebcamBox");
    otherWebcamBox->addItems(kResolutions);

    auto* grid = new QGridLayout(group);
    const std::pair<QString, QComboBox*> rows[] = {{QStringLiteral("Harness Type: "), harnessBox},
                                                   {QStringLiteral("C920 Resolution: "), c920Box},
                                                   {QStringLiteral("Non-C920 Resolution: "), otherWebcamBox}};
    int row = 0;
    for (const auto& [label, box] : rows) {
        platform::applyWidgetStyle(*box, QStringLiteral("fusion"));
        // Labels take columns 0 to 5 and controls columns 6 to 19, the same 20-column split as the
        // admin group.
        grid->addWidget(normalLabel(label, group), row, 0, 1, 6);
        grid->addWidget(box, row, 6, 1, 14);
        ++row;
    }
    return scrollAreaFor(group);
}

QScrollArea* SiteProfileEditor::buildAdminOnly() {
    QGroupBox* group = titledGroup(tr("Site Profile (Admin Only)"), nullptr);
    auto* grid = new QGridLayout(group);
    shopLogoField = normalWidget<QLineEdit>(group, "shopLogoField");
    // The logo path is read from the site record here only; load does not set it again.
    shopLogoField->setText(site::instance().shopLogoPath);
    shopLogoButton = normalWidget<QPushButton>(group, "shopLogoButton");
    shopLogoButton->setText(tr("Browse"));
    grid->addWidget(normalLabel(tr("Shop Logo Path: "), group), 0, 0, 1, 6);
    grid->addWidget(shopLogoField, 0, 6, 1, 8);
    grid->addWidget(shopLogoButton, 0, 14, 1, 6);

    int row = 1;
    for (const SiteText& text : kSiteTexts) {
        auto* field = normalWidget<QLineEdit>(group, text.label);
        // Pushed in kSiteTexts order, so field i belongs to kSiteTexts[i].
        siteTextFields.push_back(field);
        grid->addWidget(normalLabel(pageText(text.label), group), row, 0, 1, 6);
        grid->addWidget(field, row, 6, 1, 14);
        ++row;
    }
    versionField = normalWidget<QLineEdit>(group, "versionField");
    // Disabled: the version is shown only and is never saved.
    versionField->setText(GlobalData::currentVersion());
    versionField->setEnabled(false);
    grid->addWidget(normalLabel(tr("Quarn Version: "), group), row, 0, 1, 6);
    grid->addWidget(versionField, row, 6, 1, 14);
    return scrollAreaFor(group);
}

void SiteProfileEditor::connectControls() {
    // currentIndexChanged also fires on load's setCurrentIndex, so loading can report a change as
    // well.
    for (QComboBox* box : {harnessBox, c920Box, otherWebcamBox}) {
        connect(box, qOverload<int>(&QComboBox::currentIndexChanged), this, &SiteProfileEditor::slotChanged);
    }
    // activated fires only on a user's choice, so load never raises the HD warning.
    connect(c920Box, qOverload<int>(&QComboBox::activated), this,
            &SiteProfileEditor::slotCheckC920ForResolutionRequirements);
    connect(otherWebcamBox, qOverload<int>(&QComboBox::activated), this,
            &SiteProfileEditor::slotCheckOtherWebcamForResolutionRequirements);
    // Relies on buildAdminOnly having filled siteTextFields already.
    for (QLineEdit* field : siteTextFields) {
        connect(field, &QLineEdit::textChanged, this, &SiteProfileEditor::slotChanged);
    }
    connect(shopLogoButton, &QPushButton::clicked, this, &SiteProfileEditor::slotShopLogoButtonClicked);
}

void SiteProfileEditor::load() {
    const site& s = site::instance();
    const QString stored = s.storedFile();
    // A record without a stored file is shown as missing; otherwise the file's state is checked
    // and shown.
    showFileState(stored.isEmpty() ? RecordFileState::missing() : checkRecordFile<site>(stored));
    // Example: i = 0 puts site::name into the Site Name field.
    for (std::size_t i = 0; i < siteTextFields.size(); ++i) siteTextFields[i]->setText(s.*kSiteTexts[i].member);
    harnessBox->setCurrentIndex(s.is_wireless_harness ? 1 : 0);
    // An empty stored value leaves the box as it is; a value not in the list gives findText -1,
    // which clears the box's selection.
    if (!s.C920Resolution.isEmpty()) c920Box->setCurrentIndex(c920Box->findText(s.C920Resolution));
    if (!s.otherWebcamResolution.isEmpty()) {
        otherWebcamBox->setCurrentIndex(otherWebcamBox->findText(s.otherWebcamResolution));
    }
}

void SiteProfileEditor::lockAdminOnlyFields() {
    for (QLineEdit* field : siteTextFields) field->setEnabled(false);
    shopLogoField->setEnabled(false);
    shopLogoButton->setEnabled(false);
}

void SiteProfileEditor::save() {
    // A damaged file is left untouched: nothing is stored in the record and nothing is written.
    if (fileDamaged()) return;
    site& s = site::instance();
    for (std::size_t i = 0; i < siteTextFields.size(); ++i) s.*kSiteTexts[i].member = siteTextFields[i]->text();
    // Any text other than Wired counts as wireless.
    s.is_wireless_harness = harnessBox->currentText() != QStringLiteral("Wired");
    s.C920Resolution = c920Box->currentText();
    s.otherWebcamResolution = otherWebcamBox->currentText();
    const KZ::file_result written = s.write_file_result();
    if (!written) {
        qDebug().noquote() << "ProfileScreen::slotSaveSiteButtonClicked"
                           << "Failed to write the site file:" << toQString(written.text());
    }
    // Called on success and on failure alike, with the same result.
    showSaveResult(written);
}

void SiteProfileEditor::tellFailedSave(const KZ::file_result& failure) {
    tell(tr("Site Save Error"), tr("Could not save the site information to: ") + toQString(failure.file()) +
                                    QLatin1Char('\n') + toQString(failure.text()));
}

void SiteProfileEditor::slotCheckC920ForResolutionRequirements() {
    warnIfHd(c920Box);
}

void SiteProfileEditor::slotCheckOtherWebcamForResolutionRequirements() {
    warnIfHd(otherWebcamBox);
}

void SiteProfileEditor::warnIfHd(const QComboBox* box) {
    // Only the 1920x1080 entry warns.
    if (box->currentText() != kHdResolution) return;
    platform::showWarning(this, tr("HD resolution warning"),
                          tr("This resolution setting requires this webcam to be plugged into a USB3 (usually blue) "
                             "or higher speed port."));
}

void SiteProfileEditor::slotShopLogoButtonClicked() {
    site& s = site::instance();
    // The dialog starts at the current logo path and lists PNG files only.
    const QString chosen = QFileDialog::getOpenFileName(this, tr("Where is your .png formated shop logo?"),
                                                        s.shopLogoPath, QStringLiteral("PNG (*.png)"));
    if (chosen.isEmpty()) return;  // cancelled: the logo stays as it was
    shopLogoField->setText(chosen);
    // The path goes into the site record at once; only save writes it to the file.
    s.shopLogoPath = chosen;
}

}  // namespace quarn
