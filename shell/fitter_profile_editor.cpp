/*
 * Shows and stores the signed-in operator's preferences. load() copies the operator's fields into
 * the controls and rebuilds the template list and the measurement-group rows; save() copies them
 * back and writes the operator file. listTemplateFolders fills the template combo box and
 * templatePaths side by side, so a box index picks the matching full path. Each entry point that
 * needs the operator gets it from GlobalData and returns early when there is none, and writes are
 * skipped while the file is damaged. Group rows ask for a reload through signalReloadRequested.
 */
#include "shell/fitter_profile_editor.h"

#include "core/app/display_profile.h"
#include "core/app/global_data.h"
#include "core/records/operator_files.h"
#include "core/records/record_file_state.h"
#include "core/records/record_io.h"
#include "core/records/user_operator.h"
#include "shell/damaged_file_notice.h"
#include "shell/invalid_file_name_box.h"
#include "shell/measurement_group_display_widget.h"
#include "shell/new_operator_dialog.h"
#include "shell/predefined_text_screen.h"
#include "shell/save_failed_notice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <utility>

namespace quarn {
namespace {

// Folder name of the default template, selected when the operator's own is unset or missing.
const QString kEnglishUsa = QStringLiteral("English_USA");

// Null when nobody is signed in; every caller here checks before use.
UserOperator* currentOperator() {
    return GlobalData::instance()->currentOperator;
}

// The template family folder: the Tarvel reports or the legacy ones.
QString templateFamilyFolder(bool tarvel) {
    // The parts are joined by plain concatenation, so reportTemplatesFolder must already end with
    // a separator; "/t/" with tarvel false gives "/t/Legacy_Reports/".
    return GlobalData::instance()->reportTemplatesFolder +
           (tarvel ? QStringLiteral("Tarvel_Reports/") : QStringLiteral("Legacy_Reports/"));
}

// The template folder's name as the box lists it.
QString templateName(const QString& location) {
    // The last path component, so "/t/Legacy_Reports/English_USA" gives "English_USA"; stored
    // locations are matched against the box by this name, not by the full path.
    return QDir(location).dirName();
}

}  // namespace

// The ProfileEditor base supplies the save button and both notices; only row 1 stretches, so the
// measurement groups take any extra height.
FitterProfileEditor::FitterProfileEditor(MeasurementGroupEditorMaker groupEditorMaker, QWidget* parent)
    : ProfileEditor(QStringLiteral("Save Fitter Profile"), "saveFitterButton", parent),
      groupEditor(std::move(groupEditorMaker)) {
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buildGeneralSettings(), 0, 0);
    layout->addWidget(buildMeasurementGroups(), 1, 0);
    layout->addWidget(saveButton(), 2, 0, Qt::AlignHCenter);
    layout->addWidget(damagedNotice(), 3, 0);
    layout->addWidget(saveNotice(), 4, 0);
    layout->setRowStretch(1, 1);
    connectControls();
}

FitterProfileEditor::~FitterProfileEditor() = default;

QGroupBox* FitterProfileEditor::buildGeneralSettings() {
    QGroupBox* group = titledGroup(QStringLiteral("General Settings"), this);
    movingAverageBox = normalWidget<QSpinBox>(group, "movingAverageBox");
    movingAverageBox->setRange(1, 15);
    // 10 holds only until load() sets the operator's value.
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
    // The table places each label and its control on the same row, and columns gives how far the
    // control spans.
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
    // Each setting takes two rows, starting at row 4, so the nine settings use rows 4 to 20, the
    // buttons go on row 22 and a spacer on row 23. Labels span columns 0 to 7; controls start at
    // column 9.
    int row = 4;
    for (const Setting& s : settings) {
        grid->addWidget(s.label, row, 0, 1, 8);
        grid->addWidget(s.control, row, 9, 1, s.columns);
        row += 2;
    }
    // The Tarvel row keeps its grid row but is hidden; save clears the stored flag.
    tarvelLabel->hide();
    tarvelBox->hide();

    personalDetailsButton = normalWidget<QPushButton>(group, "personalDetailsButton");
    personalDetailsButton->setText(tr("Personal Details"));
    advancedButton = normalWidget<QPushButton>(group, "advancedButton");
    advancedButton->setText(tr("Advanced"));
    predefinedTextButton = normalWidget<QPushButton>(group, "predefinedTextButton");
    predefinedTextButton->setText(tr("Predefined Text"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {personalDetailsButton, advancedButton, predefinedTextButton}) buttons->addWidget(b);
    grid->addLayout(buttons, 22, 0, 1, 17);
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding), 23, 0);
    return group;
}

QGroupBox* FitterProfileEditor::buildMeasurementGroups() {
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

// Each control below except the Tarvel box reports changes to the base's slotChanged. The check
// boxes use clicked, which only a user emits; the spin box and combo boxes also signal when code
// sets them, as loadSettings and listTemplatesOfFamily do.
void FitterProfileEditor::connectControls() {
    for (QCheckBox* box : {rangeDisplayBox, diffColumnBox, flexedKneeBox, highContrastBox}) {
        connect(box, &QCheckBox::clicked, this, &FitterProfileEditor::slotChanged);
    }
    connect(movingAverageBox, qOverload<int>(&QSpinBox::valueChanged), this, &FitterProfileEditor::slotChanged);
    for (QComboBox* box : {pageSizeBox, languageBox, templateBox}) {
        connect(box, qOverload<int>(&QComboBox::currentIndexChanged), this, &FitterProfileEditor::slotChanged);
    }
    connect(tarvelBox, &QCheckBox::clicked, this, &FitterProfileEditor::slotTarvelBoxClicked);
    connect(personalDetailsButton, &QPushButton::clicked, this, &FitterProfileEditor::slotPersonalDetailsButtonClicked);
    connect(advancedButton, &QPushButton::clicked, this, &FitterProfileEditor::slotAdvancedSettingsButtonClicked);
    connect(predefinedTextButton, &QPushButton::clicked, this, &FitterProfileEditor::slotNotesButtonClicked);
    connect(createGroupButton, &QPushButton::clicked, this, &FitterProfileEditor::slotCreateNewMeasGroup);
}

// Reports the record file's state first, then fills the controls and the group rows.
void FitterProfileEditor::load() {
    UserOperator* op = currentOperator();
    if (!op) return;
    showFileState(checkRecordFile<UserOperator>(toQString(op->file_name())));
    loadSettings(*op);
    reloadMeasurementGroups();
}

void FitterProfileEditor::loadSettings(UserOperator& op) {
    rangeDisplayBox->setChecked(op.displayQuarnRanges);
    diffColumnBox->setChecked(op.displayDiffColumn);
    flexedKneeBox->setChecked(op.useFlexedKneeAngle);
    highContrastBox->setChecked(op.useHighContrastTheme);
    movingAverageBox->setValue(op.slidingWindowStrokeCount);  // the box clamps to 1..15
    languageBox->setCurrentIndex(op.languageIndex);           // an unknown index selects nothing
    tarvelBox->setChecked(op.tarvelFitter);
    // An unknown page size makes findText return -1, which is clamped to 0 and selects "A4".
    pageSizeBox->setCurrentIndex(std::max(0, pageSizeBox->findText(op.reportPageSize)));

    // The box is refilled by the save that ends every reload. An operator who
    // never chose a template (a new one) gets the default without a word.
    listTemplateFolders(op.tarvelFitter);
    // The default is chosen first, so an empty stored location returns with a template already
    // selected.
    selectDefaultTemplate();
    if (op.reportTemplateLocation.isEmpty()) return;
    const QString stored = templateName(op.reportTemplateLocation);
    // The stored location matches when its last folder name appears in the box.
    if (const int index = templateBox->findText(stored); index >= 0) {
        templateBox->setCurrentIndex(index);
        return;
    }
    tell(tr("Report Template not found"),
         tr("The report template: ") + stored + QLatin1Char(' ') +
             tr("was not found.  You may need to re-select your report template location in your profile "
                "settings.  For now we will select the English."));
    selectDefaultTemplate();
}

// If English_USA is missing, findText's -1 is clamped to 0, the first listed template; an empty
// box stays with nothing selected.
void FitterProfileEditor::selectDefaultTemplate() {
    templateBox->setCurrentIndex(std::max(0, templateBox->findText(kEnglishUsa)));
}

void FitterProfileEditor::reloadMeasurementGroups() {
    // A row that asked for this reload is still inside its own slot, so rows
    // are freed once control returns to the event loop.
    while (QLayoutItem* item = groupRowsLayout->takeAt(0)) {
        if (QWidget* row = item->widget()) {
            row->hide();
            row->deleteLater();
        }
        // The layout item is deleted at once; only its widget waits for deleteLater.
        delete item;
    }
    if (UserOperator* op = currentOperator()) {
        for (int i = 0; i < op->measurementGroupCount(); ++i) {
            auto* row = new MeasurementGroupDisplayWidget(op->measurementGroup(i), groupEditor);
            groupRowsLayout->addWidget(row);
            // A row's reload request is passed on unchanged as this editor's
            // signalReloadRequested.
            connect(row, &MeasurementGroupDisplayWidget::signalReloadProfile, this,
                    &FitterProfileEditor::signalReloadRequested);
        }
    }
    // The spacer goes last, so the rows stay at the top of the scroll area.
    groupRowsLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding));
}

void FitterProfileEditor::save() {
    UserOperator* op = currentOperator();
    if (!op || fileDamaged()) return;
    op->slidingWindowStrokeCount = movingAverageBox->value();
    op->languageIndex = languageBox->currentIndex();
    op->reportPageSize = pageSizeBox->currentText();
    op->displayQuarnRanges = rangeDisplayBox->isChecked();
    op->displayDiffColumn = diffColumnBox->isChecked();
    op->useFlexedKneeAngle = flexedKneeBox->isChecked();
    op->useHighContrastTheme = highContrastBox->isChecked();
    const int chosen = templateBox->currentIndex();
    // An index of -1, as from an empty box, or one past templatePaths keeps the stored location,
    // so a failed listing never clears it.
    if (chosen >= 0 && chosen < static_cast<int>(templatePaths.size())) {
        op->reportTemplateLocation = templatePaths[chosen];
    }
    // The Tarvel choice is not offered in this version; a stored flag is cleared.
    op->tarvelFitter = false;
    // The box is rebuilt from the Tarvel box's state before the write; clearing it emits
    // currentIndexChanged, which reaches slotChanged.
    listTemplatesOfFamily(*op);
    showSaveResult(saveOperatorFile(*op));
    // Emitted whatever the write's outcome; showSaveResult has already reported a failure.
    emit signalProfileChanged();
}

// Relists the templates for the box's new state and writes the file, but does not copy the box
// into the operator's tarvelFitter.
void FitterProfileEditor::slotTarvelBoxClicked() {
    UserOperator* op = currentOperator();
    if (!op) return;
    listTemplatesOfFamily(*op);
    // A write that fails is named; one that succeeds leaves the button as it is.
    if (const KZ::file_result written = saveOperatorFile(*op); !written) showSaveResult(written);
}

void FitterProfileEditor::listTemplatesOfFamily(const UserOperator& op) {
    // The box and the paths are cleared together, so index i in the box still names
    // templatePaths[i].
    templateBox->clear();
    templatePaths.clear();
    listTemplateFolders(tarvelBox->isChecked());
    if (op.reportTemplateLocation.isEmpty()) {
        selectDefaultTemplate();  // nothing chosen yet: nothing to miss
    } else if (const int index = templateBox->findText(templateName(op.reportTemplateLocation)); index >= 0) {
        templateBox->setCurrentIndex(index);
    } else {
        tell(tr("Report Template not found"),
             tr("Your previous report template language selection is not available in this configuration. "
                "English_USA has been selected"));
        // Unlike selectDefaultTemplate, a missing English_USA leaves index -1, nothing selected,
        // and save then keeps the stored location.
        templateBox->setCurrentIndex(templateBox->findText(kEnglishUsa));
    }
}

void FitterProfileEditor::listTemplateFolders(bool tarvel) {
    const QFileInfoList folders = QDir(templateFamilyFolder(tarvel)).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& folder : folders) {
        // This equals the folder's absolute file path; it is pushed in the same order as the box
        // item, so the indices stay paired.
        templatePaths.push_back(folder.absolutePath() + QLatin1Char('/') + folder.fileName());
        templateBox->addItem(folder.fileName());
    }
}

KZ::file_result FitterProfileEditor::saveOperatorFile(const UserOperator& op) {
    // A damaged file is never written; a default-constructed result is returned instead.
    if (fileDamaged()) return {};
    const KZ::file_result written = writeOperatorFile(op);
    if (!written) {
        qDebug().noquote() << "ProfileScreen::saveOperatorFile"
                           << "Failed to write the operator file:" << toQString(written.text());
    }
    return written;
}

void FitterProfileEditor::tellFailedSave(const KZ::file_result& failure) {
    showFileWriteErrorBox(this, failure);
}

void FitterProfileEditor::slotCreateNewMeasGroup() {
    // The editor adds a saved new group to the operator and writes its file.
    if (runMeasurementGroupEditor(groupEditor, nullptr, window())) {
        reloadMeasurementGroups();
        return;
    }
    tell(tr("Create New Group"), tr("Creating measurement groups is not available yet."));
}

void FitterProfileEditor::slotPersonalDetailsButtonClicked() {
    UserOperator* op = currentOperator();
    if (!op) return;
    // The admin account is recognised by its email matching the administrator login name.
    if (op->email == administratorLoginName()) {
        tell(tr("Cannot modify admin"),
             tr("You cannot modify the personal details of the admin account.  Please create your own account at "
                "the login screen if you want customized personal details."));
        return;
    }
    const QString folder = GlobalData::instance()->appDataFolder;
    // read owns every operator record, and operators holds raw pointers into it for the dialog;
    // they stay valid until this slot returns, which is after the modal exec.
    std::vector<std::unique_ptr<UserOperator>> read;
    std::vector<UserOperator*> operators;
    for (const QString& name : operatorFileNames(folder)) {
        read.push_back(std::make_unique<UserOperator>());
        readOperatorFile(*read.back(), operatorFilePath(folder, name));
        operators.push_back(read.back().get());
    }
    NewOperatorDialog dialog(operators, op, window());
    dialog.exec();
}

void FitterProfileEditor::slotAdvancedSettingsButtonClicked() {
    tell(tr("No Advanced Settings"), tr("No advanced settings available in this version."));
}

void FitterProfileEditor::slotNotesButtonClicked() {
    PredefinedTextScreen screen(this);
    screen.exec();
    // Called after the modal predefined-text screen closes.
    offerSave(tr("Save"));
}

}  // namespace quarn
