/*
 * Builds one form row for an exercise: its title, a combo of the exercise's options and a line for
 * notes, all on one grid row twenty columns wide. The widget only reads the exercise it is given.
 * Edits stay in the combo and the line edit, which report through changed() and are read back
 * through evaluation() and notes().
 */
#include "assessment/pages/exercise_eval_widget.h"

#include "assessment/assessment_exercise_data.h"
#include "core/app/display_profile.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace quarn {

ExerciseEvalWidget::ExerciseEvalWidget(AssessmentExerciseData* exercise, QWidget* parent)
    : QWidget(parent), exercise_(exercise) {
    const DisplayProfile* display = DisplayProfile::instance();

    titleLabel = new QLabel(exercise->title, this);
    titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Every row's title in one size; a child row stands indented under its parent.
    titleLabel->setFont(display->displayFont(2));
    // The indent grows by 24 pixels per level, so a depth of 2 sets the title 48 pixels in.
    titleLabel->setIndent(exercise->depth * 24);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    evaluationCombo = new QComboBox(this);
    evaluationCombo->setFont(display->displayFont(4));
    evaluationCombo->setFixedWidth(150);
    evaluationCombo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    evaluationCombo->addItems(exercise->options);
    // indexOf gives -1 when the stored evaluation is not among the options, which leaves the combo
    // with no current item; evaluation() then falls back to the stored text.
    evaluationCombo->setCurrentIndex(exercise->options.indexOf(exercise->currentAssessment));
    // Screen readers name the combo by its title and read the evaluation as its value.
    titleLabel->setBuddy(evaluationCombo);
    evaluationCombo->setAccessibleName(exercise->title);

    notesLabel = new QLabel(tr("Addl. Notes"), this);
    notesLabel->setFont(display->displayFont(4));
    notesEdit = new QLineEdit(exercise->notes, this);
    notesEdit->setFont(display->displayFont(3));
    notesEdit->setAccessibleName(exercise->title + QLatin1Char(' ') + notesLabel->text());

    // These are connected only after the initial text and index are set, so building the row emits
    // no changed().
    connect(notesEdit, &QLineEdit::textChanged, this, &ExerciseEvalWidget::changed);
    connect(evaluationCombo, qOverload<int>(&QComboBox::currentIndexChanged), this, &ExerciseEvalWidget::changed);

    auto* grid = new QGridLayout(this);
    grid->addWidget(titleLabel, 0, 0, 1, 6);
    // A row with options fills columns 6 to 19 with the combo, the label and the notes. A heading
    // row fills the same span with a blank widget, so titles keep columns 0 to 5 in both kinds of
    // row.
    if (evaluationCombo->count() > 0) {
        grid->addWidget(evaluationCombo, 0, 6, 1, 6, Qt::AlignLeft);
        grid->addWidget(notesLabel, 0, 12, 1, 1, Qt::AlignRight);
        grid->addWidget(notesEdit, 0, 13, 1, 7);
    } else {
        // A heading row: the title alone.
        grid->addWidget(new QWidget(this), 0, 6, 1, 14);
        for (QWidget* hidden : std::initializer_list<QWidget*>{evaluationCombo, notesLabel, notesEdit}) {
            hidden->hide();
        }
    }
}

QString ExerciseEvalWidget::evaluation() const {
    // With options "Yes" and "No" and a stored "Maybe", the index stays -1 until the fitter picks
    // one, so "Maybe" is returned.
    return evaluationCombo->currentIndex() >= 0 ? evaluationCombo->currentText() : exercise_->currentAssessment;
}

QString ExerciseEvalWidget::notes() const {
    return notesEdit->text();
}

}  // namespace quarn
