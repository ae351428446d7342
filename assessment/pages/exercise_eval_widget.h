#pragma once
// One row of the legacy assessment page: an exercise's title, the combo of its
// options holding the evaluation, and a line of additional notes. Nested
// exercises show their title in a smaller font.

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;

namespace quarn {

class AssessmentExerciseData;

class ExerciseEvalWidget : public QWidget {
    Q_OBJECT

public:
    // The row shows `exercise`, which must outlive it.
    explicit ExerciseEvalWidget(AssessmentExerciseData* exercise, QWidget* parent = nullptr);

    AssessmentExerciseData* exercise() const { return exercise_; }
    // The option picked; while none is (an exercise without options, or one
    // whose stored evaluation is not among them), the stored evaluation.
    QString evaluation() const;
    QString notes() const;

    QLabel* titleLabel;
    QComboBox* evaluationCombo;
    QLabel* notesLabel;
    QLineEdit* notesEdit;

signals:
    // The fitter picked an evaluation or edited the notes.
    void changed();

private:
    AssessmentExerciseData* exercise_;
};

}  // namespace quarn
