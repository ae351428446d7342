#include "shell/profile_screen.h"

#include "core/app/display_profile.h"
#include "core/app/global_data.h"
#include "core/records/operator_files.h"
#include "core/records/record_io.h"
#include "core/records/site.h"
#include "core/records/user_operator.h"
#include "platform/gui/message_box.h"
#include "shell/measurement_group_display_widget.h"
#include "shell/new_operator_dialog.h"
#include "shell/predefined_text_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCommonStyle>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QSpinBox>
#include <QStyleFactory>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <sstream>
#include <utility>

namespace quarn {
namespace {

const QString kEnglishUsa = QStringLiteral("English_USA");
const QString kHdResolution = QStringLiteral("1920x1080");

// The ten shop texts of the administrator's half, in the order they are shown.
struct SiteText {
    const char* label;
    QString site::*member;
};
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

UserOperator* currentOperator() {
    return GlobalData::instance()->currentOperator;
}

bool isAdministrator(const UserOperator& op) {
    return op.email == administratorLoginName();
}

QLabel* normalLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(DisplayProfile::instance()->fontNormal);
    return label;
}

template <typename W>
W* normalWidget(QWidget* parent, const char* objectName) {
    auto* widget = new W(parent);
    widget->setFont(DisplayProfile::instance()->fontNormal);
    widget->setObjectName(QString::fromLatin1(objectName));
    return widget;
}

QGroupBox* titledGroup(const QString& title, QWidget* parent) {
    auto* group = new QGroupBox(title, parent);
    group->setFont(DisplayProfile::instance()->fontMedium);
    return group;
}

// The template family folder: the Tarvel reports or the legacy ones.
QString templateFamilyFolder(bool tarvel) {
    return GlobalData::instance()->reportTemplatesFolder +
           (tarvel ? QStringLiteral("Tarvel_Reports/") : QStringLiteral("Legacy_Reports/"));
}

// The status word as the records print it, such as "[failure 0]".
QString statusText(KZ::status status) {
    std::ostringstream text;
    text << status;
    return QString::fromStdString(text.str());
}

// The template folder's name as the box lists it; an empty path gives ".".
QString templateName(const QString& location) {
    return QDir(location).dirName();
}

}  // namespace

ProfileScreen::ProfileScreen(MeasurementGroupEditorMaker groupEditorMaker, QWidget* parent)
    : QWidget(parent), groupEditor(std::move(groupEditorMaker)) {
    const DisplayProfile* profile = DisplayProfile::instance();
    fitterHeader = new QLabel(tr("My Profile Settings:"), this);
    fitterHeader->setFont(profile->fontLarge);
    siteHeader = new QLabel(tr("Site Profile Settings:"), this);
    siteHeader->setFont(profile->fontLarge);

    generalSettingsGroup = buildGeneralSettings();
    measurementGroupsGroup = buildMeasurementGroups();
    QScrollArea* allAccessArea = buildSiteAllAccess();
    QScrollArea* adminArea = buildSiteAdminOnly();

    saveFitterButton = new QPushButton(tr("Save Fitter Profile"), this);
    saveFitterButton->setObjectName(QStringLiteral("saveFitterButton"));
    saveFitterButton->setFont(profile->fontNormal);
    saveSiteButton = new QPushButton(tr("Save Site Profile"), this);
    saveSiteButton->setObjectName(QStringLiteral("saveSiteButton"));
    saveSiteButton->setFont(profile->fontNormal);

    auto* layout = new QGridLayout(this);
    layout->addWidget(fitterHeader, 0, 0, 4, 20);
    layout->addWidget(generalSettingsGroup, 5, 0, 5, 20);
    layout->addWidget(measurementGroupsGroup, 10, 0, 14, 20);
    layout->addWidget(saveFitterButton, 24, 0, 1, 20, Qt::AlignHCenter);
    layout->addWidget(siteHeader, 0, 20, 4, 20);
    layout->addWidget(allAccessArea, 5, 20, 1, 20, Qt::AlignTop);
    layout->addWidget(adminArea, 6, 20, 18, 20);
    layout->addWidget(saveSiteButton, 24, 20, 1, 20, Qt::AlignHCenter);

    connect(saveFitterButton, &QPushButton::clicked, this, &ProfileScreen::slotUpdateAndWriteProfile);
    connect(saveSiteButton, &QPushButton::clicked, this, &ProfileScreen::slotSaveSiteButtonClicked);
    connectControls();
}

ProfileScreen::~ProfileScreen() = default;

QGroupBox* ProfileScreen::buildGeneralSettings() {
    QGroupBox* group = titledGroup(QStringLiteral("General Settings"), this);
    movingAverageBox = normalWidget<QSpinBox>(group, "movingAverageBox");
    movingAverageBox->setRange(1, 15);
    movingAverageBox->setValue(10);
    languageBox = normalWidget<QComboBox>(group, "languageBox");
    languageBox->addItem(tr("English"));
    rangeDisplayBox = normalWidget<QCheckBox>(group, "rangeDisplayBox");
    diffColumnBox = normalWidget<QCheckBox>(group, "diffColumnBox");
    flexedKneeBox = normalWidget<QCheckBox>(group, "flexedKneeBox");
    highContrastBox = normalWidget<QCheckBox>(group, "highContrastBox");
    tarvelBox = normalWidget<QCheckBox>(group, "tarvelBox");
    tarvelBox->setChecked(false);
    templateBox = normalWidget<QComboBox>(group, "templateBox");
    pageSizeBox = normalWidget<QComboBox>(group, "pageSizeBox");
    pageSizeBox->addItems({QStringLiteral("A4"), QStringLiteral("Letter")});
    tarvelLabel = normalLabel(tr("Tarvel Fitter"), group);

    struct Setting {
        QLabel* label;
        QWidget* control;
        int columns;
    };
    const Setting settings[] = {
        {normalLabel(tr("Number of Seconds for Moving Average: "), group), movingAverageBox, 6},
        {normalLabel(tr("Select a Language:"), group), languageBox, 6},
        {normalLabel(tr("Display Quarn Ranges During 3D Capture:"), group), rangeDisplayBox, 8},
        {normalLabel(tr("Display Diff Column During 3D Capture:"), group), diffColumnBox, 8},
        {normalLabel(QStringLiteral("Use Flexed Knee Angle: "), group), flexedKneeBox, 8},
        {normalLabel(QStringLiteral("Use High Contrast for Kro: "), group), highContrastBox, 8},
        {tarvelLabel, tarvelBox, 8},
        {normalLabel(tr("Select a Report Template:"), group), templateBox, 8},
        {normalLabel(tr("Select a Page Size:"), group), pageSizeBox, 8},
    };
    auto* grid = new QGridLayout(group);
    int row = 4;
    for (const Setting& s : settings) {
        grid->addWidget(s.label, row, 0, 1, 8);
        grid->addWidget(s.control, row, 9, 1, s.columns);
        row += 2;
    }
    tarvelLabel->hide();
    tarvelBox->hide();

    personalDetailsButton = new QPushButton(tr("Personal Details"), group);
    advancedButton = new QPushButton(tr("Advanced"), group);
    predefinedTextButton = new QPushButton(tr("Predefined Text"), group);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {personalDetailsButton, advancedButton, predefinedTextButton}) {
        b->setFont(DisplayProfile::instance()->fontNormal);
        buttons->addWidget(b);
    }
    grid->addLayout(buttons, 22, 0, 1, 17);
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding), 23, 0);
    return group;
}

QGroupBox* ProfileScreen::buildMeasurementGroups() {
    QGroupBox* group = titledGroup(QStringLiteral("Measurement Groups"), this);
    createGroupButton = normalWidget<QPushButton>(group, "createGroupButton");
    createGroupButton->setText(tr("Create New Group"));
    auto* rows = new QWidget;
    groupRowsLayout = new QVBoxLayout(rows);
    groupRowsLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding));
    auto* grid = new QGridLayout(group);
    grid->addWidget(createGroupButton, 0, 1);
    grid->addWidget(scrollAreaFor(rows), 1, 0, 1, 2);
    return group;
}

QScrollArea* ProfileScreen::buildSiteAllAccess() {
    siteAllAccessGroup = titledGroup(tr("Site Profile (All Access)"), nullptr);
    harnessBox = normalWidget<QComboBox>(siteAllAccessGroup, "harnessBox");
    harnessBox->addItems({QStringLiteral("Wired"), QStringLiteral("Wireless")});
    c920Box = normalWidget<QComboBox>(siteAllAccessGroup, "c920Box");
    c920Box->addItems(kResolutions);
    otherWebcamBox = normalWidget<QComboBox>(siteAllAccessGroup, "otherWebcamBox");
    otherWebcamBox->addItems(kResolutions);

    auto* grid = new QGridLayout(siteAllAccessGroup);
    const std::pair<QString, QComboBox*> rows[] = {{QStringLiteral("Harness Type: "), harnessBox},
                                                   {QStringLiteral("C920 Resolution: "), c920Box},
                                                   {QStringLiteral("Non-C920 Resolution: "), otherWebcamBox}};
    int row = 0;
    for (const auto& [label, box] : rows) {
        QStyle* fusion = QStyleFactory::create(QStringLiteral("fusion"));
        if (fusion) {
            fusion->setParent(box);
            box->setStyle(fusion);
        }
        grid->addWidget(normalLabel(label, siteAllAccessGroup), row, 0, 1, 6);
        grid->addWidget(box, row, 6, 1, 14);
        ++row;
    }
    return scrollAreaFor(siteAllAccessGroup);
}

QScrollArea* ProfileScreen::buildSiteAdminOnly() {
    siteAdminGroup = titledGroup(tr("Site Profile (Admin Only)"), nullptr);
    auto* grid = new QGridLayout(siteAdminGroup);
    shopLogoField = normalWidget<QLineEdit>(siteAdminGroup, "shopLogoField");
    shopLogoField->setText(site::instance().shopLogoPath);
    shopLogoButton = normalWidget<QPushButton>(siteAdminGroup, "shopLogoButton");
    shopLogoButton->setText(tr("Browse"));
    grid->addWidget(normalLabel(tr("Shop Logo Path: "), siteAdminGroup), 0, 0, 1, 6);
    grid->addWidget(shopLogoField, 0, 6, 1, 8);
    grid->addWidget(shopLogoButton, 0, 14, 1, 6);

    int row = 1;
    for (const SiteText& text : kSiteTexts) {
        auto* field = normalWidget<QLineEdit>(siteAdminGroup, text.label);
        siteTextFields.push_back(field);
        grid->addWidget(normalLabel(tr(text.label), siteAdminGroup), row, 0, 1, 6);
        grid->addWidget(field, row, 6, 1, 14);
        ++row;
    }
    versionField = normalWidget<QLineEdit>(siteAdminGroup, "versionField");
    versionField->setText(GlobalData::currentVersion());
    versionField->setEnabled(false);
    grid->addWidget(normalLabel(tr("Quarn Version: "), siteAdminGroup), row, 0, 1, 6);
    grid->addWidget(versionField, row, 6, 1, 14);
    return scrollAreaFor(siteAdminGroup);
}

QScrollArea* ProfileScreen::scrollAreaFor(QWidget* inner) {
    auto* area = new QScrollArea(this);
    auto* style = new QCommonStyle;
    style->setParent(area);
    area->setStyle(style);
    area->setWidgetResizable(true);
    area->setWidget(inner);
    return area;
}

void ProfileScreen::connectControls() {
    for (QCheckBox* box : {rangeDisplayBox, diffColumnBox, flexedKneeBox, highContrastBox}) {
        connect(box, &QCheckBox::clicked, this, &ProfileScreen::slotFitterProfileChanged);
    }
    connect(movingAverageBox, qOverload<int>(&QSpinBox::valueChanged), this, &ProfileScreen::slotFitterProfileChanged);
    for (QComboBox* box : {pageSizeBox, languageBox, templateBox}) {
        connect(box, qOverload<int>(&QComboBox::currentIndexChanged), this, &ProfileScreen::slotFitterProfileChanged);
    }
    connect(tarvelBox, &QCheckBox::clicked, this, &ProfileScreen::slotTarvelBoxClicked);
    connect(personalDetailsButton, &QPushButton::clicked, this, &ProfileScreen::slotPersonalDetailsButtonClicked);
    connect(advancedButton, &QPushButton::clicked, this, &ProfileScreen::slotAdvancedSettingsButtonClicked);
    connect(predefinedTextButton, &QPushButton::clicked, this, &ProfileScreen::slotNotesButtonClicked);
    connect(createGroupButton, &QPushButton::clicked, this, &ProfileScreen::slotCreateNewMeasGroup);
    for (QComboBox* box : {harnessBox, c920Box, otherWebcamBox}) {
        connect(box, qOverload<int>(&QComboBox::currentIndexChanged), this, &ProfileScreen::slotSiteProfileChanged);
    }
    connect(c920Box, qOverload<int>(&QComboBox::activated), this,
            &ProfileScreen::slotCheckC920ForResolutionRequirements);
    connect(otherWebcamBox, qOverload<int>(&QComboBox::activated), this,
            &ProfileScreen::slotCheckOtherWebcamForResolutionRequirements);
    for (QLineEdit* field : siteTextFields) {
        connect(field, &QLineEdit::textChanged, this, &ProfileScreen::slotSiteProfileChanged);
    }
    connect(shopLogoButton, &QPushButton::clicked, this, &ProfileScreen::slotShopLogoButtonClicked);
}

void ProfileScreen::slotReloadProfile() {
    UserOperator* op = currentOperator();
    if (!op) return;
    loadFitterProfile(*op);
    reloadMeasurementGroups();
    loadSiteProfile();
    if (!isAdministrator(*op)) lockAdminOnlyFields();
    slotUpdateAndWriteProfile();
}

void ProfileScreen::loadFitterProfile(UserOperator& op) {
    rangeDisplayBox->setChecked(op.displayQuarnRanges);
    diffColumnBox->setChecked(op.displayDiffColumn);
    flexedKneeBox->setChecked(op.useFlexedKneeAngle);
    highContrastBox->setChecked(op.useHighContrastTheme);
    movingAverageBox->setValue(op.slidingWindowStrokeCount);  // the box clamps to 1..15
    languageBox->setCurrentIndex(op.languageIndex);           // an unknown index selects nothing
    tarvelBox->setChecked(op.tarvelFitter);
    pageSizeBox->setCurrentIndex(std::max(0, pageSizeBox->findText(op.reportPageSize)));

    // The box is refilled by the save that ends every reload.
    listTemplateFolders(op.tarvelFitter);
    templateBox->setCurrentIndex(std::max(0, templateBox->findText(kEnglishUsa)));
    const QString stored = templateName(op.reportTemplateLocation);
    if (stored.isEmpty()) {
        templateBox->setCurrentIndex(templateBox->findText(kEnglishUsa));
    } else if (const int index = templateBox->findText(stored); index >= 0) {
        templateBox->setCurrentIndex(index);
    } else {
        tell(tr("Report Template not found"),
             tr("The report template: ") + stored + QLatin1Char(' ') +
                 tr("was not found.  You may need to re-select your report template location in your profile "
                    "settings.  For now we will select the English."));
        templateBox->setCurrentIndex(std::max(0, templateBox->findText(kEnglishUsa)));
    }
}

void ProfileScreen::reloadMeasurementGroups() {
    // A row that asked for this reload is still inside its own slot, so rows
    // are freed once control returns to the event loop.
    while (QLayoutItem* item = groupRowsLayout->takeAt(0)) {
        if (QWidget* row = item->widget()) {
            row->hide();
            row->deleteLater();
        }
        delete item;
    }
    if (UserOperator* op = currentOperator()) {
        for (int i = 0; i < op->measurementGroupCount(); ++i) {
            auto* row = new MeasurementGroupDisplayWidget(op->measurementGroup(i), groupEditor);
            groupRowsLayout->addWidget(row);
            connect(row, &MeasurementGroupDisplayWidget::signalReloadProfile, this, &ProfileScreen::slotReloadProfile);
        }
    }
    groupRowsLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding));
}

void ProfileScreen::loadSiteProfile() {
    const site& s = site::instance();
    for (std::size_t i = 0; i < siteTextFields.size(); ++i) siteTextFields[i]->setText(s.*kSiteTexts[i].member);
    harnessBox->setCurrentIndex(s.is_wireless_harness ? 1 : 0);
    if (!s.C920Resolution.isEmpty()) c920Box->setCurrentIndex(c920Box->findText(s.C920Resolution));
    if (!s.otherWebcamResolution.isEmpty()) {
        otherWebcamBox->setCurrentIndex(otherWebcamBox->findText(s.otherWebcamResolution));
    }
}

void ProfileScreen::lockAdminOnlyFields() {
    for (QLineEdit* field : siteTextFields) field->setEnabled(false);
    shopLogoField->setEnabled(false);
    shopLogoButton->setEnabled(false);
}

void ProfileScreen::slotUpdateAndWriteProfile() {
    UserOperator* op = currentOperator();
    if (!op) return;
    op->slidingWindowStrokeCount = movingAverageBox->value();
    op->languageIndex = languageBox->currentIndex();
    op->reportPageSize = pageSizeBox->currentText();
    op->displayQuarnRanges = rangeDisplayBox->isChecked();
    op->displayDiffColumn = diffColumnBox->isChecked();
    op->useFlexedKneeAngle = flexedKneeBox->isChecked();
    op->useHighContrastTheme = highContrastBox->isChecked();
    const int chosen = templateBox->currentIndex();
    if (chosen >= 0 && chosen < static_cast<int>(templatePaths.size())) {
        op->reportTemplateLocation = templatePaths[chosen];
    }
    // The Tarvel choice is not offered in this version; a stored flag is cleared.
    op->tarvelFitter = false;
    slotTarvelBoxClicked();
    saveOperatorFile(*op);
    saveFitterButton->setText(QStringLiteral("Saved"));
    saveFitterButton->setEnabled(false);
    emit signalProfileChanged();
}

void ProfileScreen::slotTarvelBoxClicked() {
    UserOperator* op = currentOperator();
    if (!op) return;
    templateBox->clear();
    templatePaths.clear();
    listTemplateFolders(tarvelBox->isChecked());
    if (const int index = templateBox->findText(templateName(op->reportTemplateLocation)); index >= 0) {
        templateBox->setCurrentIndex(index);
    } else {
        tell(tr("Report Template not found"),
             tr("Your previous report template language selection is not available in this configuration. "
                "English_USA has been selected"));
        templateBox->setCurrentIndex(templateBox->findText(kEnglishUsa));
    }
    saveOperatorFile(*op);
}

void ProfileScreen::listTemplateFolders(bool tarvel) {
    const QFileInfoList folders = QDir(templateFamilyFolder(tarvel)).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& folder : folders) {
        templatePaths.push_back(folder.absolutePath() + QLatin1Char('/') + folder.fileName());
        templateBox->addItem(folder.fileName());
    }
}

void ProfileScreen::saveOperatorFile(UserOperator& op) {
    // The file holds the password hash, so it stays readable by its owner alone.
    const KZ::status written = op.write_file();
    const QString path = toQString(op.file_name());
    if (!written.is_okay()) {
        qDebug() << "ProfileScreen::saveOperatorFile"
                 << "Failed to write the operator file" << path << "with status" << statusText(written);
        return;
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void ProfileScreen::slotSaveSiteButtonClicked() {
    site& s = site::instance();
    for (std::size_t i = 0; i < siteTextFields.size(); ++i) s.*kSiteTexts[i].member = siteTextFields[i]->text();
    s.is_wireless_harness = harnessBox->currentText() != QStringLiteral("Wired");
    s.C920Resolution = c920Box->currentText();
    s.otherWebcamResolution = otherWebcamBox->currentText();
    const KZ::status written = s.write_file();
    if (written.is_okay()) {
        saveSiteButton->setText(QStringLiteral("Saved"));
        saveSiteButton->setEnabled(false);
        return;
    }
    const QString path = toQString(s.file_name());
    qDebug() << "ProfileScreen::slotSaveSiteButtonClicked"
             << "Failed to write the site file" << path << "with status" << statusText(written);
    tell(tr("Site Save Error"), tr("Could not save the site information to: ") + path);
}

void ProfileScreen::slotFitterProfileChanged() {
    saveFitterButton->setText(QStringLiteral("Save Fitter Profile"));
    saveFitterButton->setEnabled(true);
}

void ProfileScreen::slotSiteProfileChanged() {
    saveSiteButton->setText(QStringLiteral("Save Site Profile"));
    saveSiteButton->setEnabled(true);
}

void ProfileScreen::slotCreateNewMeasGroup() {
    // The editor adds a saved new group to the operator and writes its file.
    if (runMeasurementGroupEditor(groupEditor, nullptr)) {
        reloadMeasurementGroups();
        return;
    }
    tell(tr("Create New Group"), tr("Creating measurement groups is not available yet."));
}

void ProfileScreen::slotPersonalDetailsButtonClicked() {
    UserOperator* op = currentOperator();
    if (!op) return;
    if (isAdministrator(*op)) {
        tell(tr("Cannot modify admin"),
             tr("You cannot modify the personal details of the admin account.  Please create your own account at "
                "the login screen if you want customized personal details."));
        return;
    }
    const QString folder = GlobalData::instance()->appDataFolder;
    std::vector<std::unique_ptr<UserOperator>> read;
    std::vector<UserOperator*> operators;
    for (const QString& name : operatorFileNames(folder)) {
        read.push_back(std::make_unique<UserOperator>());
        readOperatorFile(*read.back(), operatorFilePath(folder, name));
        operators.push_back(read.back().get());
    }
    NewOperatorDialog dialog(operators, op, nullptr);
    dialog.exec();
}

void ProfileScreen::slotAdvancedSettingsButtonClicked() {
    tell(tr("No Advanced Settings"), tr("No advanced settings available in this version."));
}

void ProfileScreen::slotNotesButtonClicked() {
    PredefinedTextScreen screen(nullptr);
    screen.exec();
    saveFitterButton->setText(tr("Save"));
    saveFitterButton->setEnabled(true);
}

void ProfileScreen::slotCheckC920ForResolutionRequirements() {
    warnIfHd(c920Box);
}

void ProfileScreen::slotCheckOtherWebcamForResolutionRequirements() {
    warnIfHd(otherWebcamBox);
}

void ProfileScreen::warnIfHd(const QComboBox* box) {
    if (box->currentText() != kHdResolution) return;
    QMessageBox warning(QMessageBox::Warning, tr("HD resolution warning"),
                        tr("This resolution setting requires this webcam to be plugged into a USB3 (usually blue) or "
                           "higher speed port."),
                        QMessageBox::Ok, nullptr);
    warning.setModal(true);
    warning.exec();
}

void ProfileScreen::slotShopLogoButtonClicked() {
    site& s = site::instance();
    const QString chosen = QFileDialog::getOpenFileName(this, tr("Where is your .png formated shop logo?"),
                                                        s.shopLogoPath, QStringLiteral("PNG (*.png)"));
    if (chosen.isEmpty()) return;  // cancelled: the logo stays as it was
    shopLogoField->setText(chosen);
    s.shopLogoPath = chosen;
}

void ProfileScreen::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    slotUpdateAndWriteProfile();
}

void ProfileScreen::tell(const QString& title, const QString& text) {
    platform::askQuestion(this, title, text, QMessageBox::Ok);
}

}  // namespace quarn
