/*
 * Builds the legacy assessment tab. The constructor reads the session's record, or the template,
 * through buildExerciseRows before filling the three text edits from it and connecting their
 * changes. Every change goes to slotSetDirtyBit, which enables Save. slotSaveClicked copies each
 * row's evaluation and notes and the three texts back into the record and writes it. The damaged_
 * flag, set only while reading, makes the rows and texts unchangeable and turns both slots into
 * no-ops.
 */
#include "assessment/pages/activity_assessment_widget_legacy.h"

#include "assessment/assessment_activity_data.h"
#include "assessment/pages/exercise_eval_widget.h"
#include "core/app/display_profile.h"
#include "core/app/global_data.h"
#include "core/records/file_name_check.h"
#include "core/records/fixed_file_name.h"
#include "core/records/record_file_state.h"
#include "core/records/record_io.h"
#include "core/records/session.h"
#include "shell/damaged_file_notice.h"
#include "shell/invalid_file_name_box.h"
#include "shell/save_failed_notice.h"

#include <QDebug>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleFactory>
#include <QTextEdit>
#include <QVBoxLayout>

namespace quarn {

namespace {

const QString sessionFileName = QStringLiteral("info.assessment");

// The folder of the active session's record; empty without a session.
QString activeSessionFolder() {
    const Session* session = GlobalData::instance()->activeSession;
    return session != nullptr ? folderOfFile(toQString(session->file_name())) : QString();
}

}  // namespace

ActivityAssessmentWidgetLegacy::ActivityAssessmentWidgetLegacy(QWidget* parent)
    : ActivityAssessmentWidget(0, parent), record_(std::make_unique<AssessmentActivityData>()) {
    const DisplayProfile* display = DisplayProfile::instance();

    scrollArea = new QScrollArea(this);
    // The style is parented to the scroll area so it is deleted with it. When the fusion style is
    // not available, create gives null and the scroll area keeps the default style.
    QStyle* fusion = QStyleFactory::create(QStringLiteral("fusion"));
    if (fusion != nullptr) {
        fusion->setParent(scrollArea);
        scrollArea->setStyle(fusion);
    }
    rowsLayout = new QVBoxLayout;
    rowContainer = new QWidget;
    damagedNotice = new DamagedFileNotice(this);
    saveNotice = new SaveFailedNotice(this);
    // Must run before the text edits are filled and before damaged_ is used below, since reading
    // may replace record_ and set damaged_.
    buildExerciseRows();

    notesLabel = new QLabel(tr("Notes:"), this);
    notesEdit = new QTextEdit(this);
    notesEdit->setPlainText(record_->notesMain);
    goalsLabel = new QLabel(tr("Goals:"), this);
    goalsEdit = new QTextEdit(this);
    goalsEdit->setPlainText(record_->goals);
    injuriesLabel = new QLabel(tr("Injuries:"), this);
    injuriesEdit = new QTextEdit(this);
    injuriesEdit->setPlainText(record_->injuries);
    for (auto [label, edit] :
         {std::pair{notesLabel, notesEdit}, std::pair{goalsLabel, goalsEdit}, std::pair{injuriesLabel, injuriesEdit}}) {
        label->setFont(display->displayFont(7));
        // chopped(1) drops the last character, so "Notes:" gives the accessible name "Notes".
        edit->setAccessibleName(label->text().chopped(1));
    }

    saveButton = new QPushButton(tr("Save"), this);
    saveButton->setFont(display->displayFont(3));
    saveButton->setEnabled(false);
    connect(saveButton, &QPushButton::clicked, this, &ActivityAssessmentWidgetLegacy::slotSaveClicked);
    // Connected once filled, so filling marks nothing.
    for (QTextEdit* edit : {notesEdit, goalsEdit, injuriesEdit}) {
        connect(edit, &QTextEdit::textChanged, this, &ActivityAssessmentWidgetLegacy::slotSetDirtyBit);
        edit->setReadOnly(damaged_);
    }
    rowContainer->setEnabled(!damaged_);

    auto* grid = new QGridLayout(this);
    grid->addWidget(scrollArea, 0, 0, 20, 15);
    grid->addWidget(notesLabel, 0, 15, 1, 6);
    grid->addWidget(notesEdit, 1, 15, 5, 6);
    grid->addWidget(goalsLabel, 6, 15, 1, 6);
    grid->addWidget(goalsEdit, 7, 15, 5, 6);
    grid->addWidget(injuriesLabel, 12, 15, 1, 6);
    grid->addWidget(injuriesEdit, 13, 15, 5, 6);
    grid->addWidget(saveButton, 18, 18, 2, 3, Qt::AlignBottom);
    grid->addWidget(damagedNotice, 20, 0, 1, 21);
    grid->addWidget(saveNotice, 21, 0, 1, 21);
    scrollArea->setWidgetResizable(true);
}

ActivityAssessmentWidgetLegacy::~ActivityAssessmentWidgetLegacy() = default;

void ActivityAssessmentWidgetLegacy::deserializeActivity() {
    const QString folder = activeSessionFolder();
    QString source = folder.isEmpty() ? QString() : findFixedFile(folder + QLatin1Char('/'), sessionFileName);
    // Falls back to the template both when there is no session folder and when the session's file
    // does not exist.
    const bool fromTemplate = source.isEmpty() || !QFileInfo::exists(source);
    if (fromTemplate) {
        source = findFixedFile(GlobalData::instance()->appDataFolder, QStringLiteral("default.assessment"));
        qDebug() << "ActivityAssessmentWidgetLegacy::deserializeActivity" << 259 << source;
    }
    record_->set_file_name(toString8(source));
    // A missing file leaves the record empty.
    const RecordFileState state = readRecordFile(*record_);
    damagedNotice->showState(state);
    if (state.isDamaged()) {
        // A part of the template is no start for a session's list; a part of the
        // session's own file stays on show, unchangeable.
        if (fromTemplate) {
            // A fresh empty record replaces the partly read template, so no exercise rows and no
            // texts come from it.
            record_ = std::make_unique<AssessmentActivityData>();
        } else {
            damaged_ = true;
        }
    }
    // Saving writes the session's own file under its exact name, never the template.
    record_->set_file_name(toString8(folder.isEmpty() ? QString() : childPath(folder, sessionFileName)));
}

void ActivityAssessmentWidgetLegacy::buildExerciseRows() {
    deserializeActivity();
    for (const auto& exercise : record_->exercises) {
        addExerciseRow(exercise.get());
    }
    rowContainer->setLayout(rowsLayout);
    scrollArea->setWidget(rowContainer);
}

void ActivityAssessmentWidgetLegacy::addExerciseRow(AssessmentExerciseData* exercise) {
    auto* row = new ExerciseEvalWidget(exercise);
    rowsLayout->addWidget(row);
    rows_.append(row);
    connect(row, &ExerciseEvalWidget::changed, this, &ActivityAssessmentWidgetLegacy::slotSetDirtyBit);
    for (const auto& child : exercise->children) {
        // The depth is set while the rows are built, one more than the parent's. The recursion
        // adds each exercise before its children, which gives rows_ its list order.
        child->depth = exercise->depth + 1;
        addExerciseRow(child.get());
    }
}

void ActivityAssessmentWidgetLegacy::slotSetDirtyBit() {
    // A damaged page never becomes dirty, so Save stays disabled.
    if (damaged_) return;
    dirtyBit = true;
    saveButton->setEnabled(true);
    // Restores the "Save" text after an earlier successful save set it to "Saved".
    saveButton->setText(tr("Save"));
}

void ActivityAssessmentWidgetLegacy::slotSaveClicked() {
    if (damaged_) return;
    for (ExerciseEvalWidget* row : rows_) {
        // Edits reach the record only here; until Save, the record holds what was read.
        row->exercise()->currentAssessment = row->evaluation();
        row->exercise()->notes = row->notes();
    }
    record_->notesMain = notesEdit->toPlainText();
    record_->injuries = injuriesEdit->toPlainText();
    record_->goals = goalsEdit->toPlainText();
    // A failed write keeps the changes on the page, and Save, for another try;
    // the page names it until a save succeeds.
    const KZ::file_result saved = record_->write_file_result();
    saveNotice->showResult(saved);
    if (!saved) {
        slotSetDirtyBit();
        showFileWriteErrorBox(this, saved);
        return;
    }
    dirtyBit = false;
    saveButton->setEnabled(false);
    saveButton->setText(tr("Saved"));
}

}  // namespace quarn
