#pragma once
// One exercise of a legacy assessment: the option texts the fitter picks an
// evaluation from, the evaluation and a line of notes, and nested exercises
// that belong to it. Stored as an "assessmentExercise" element.

#include "foundation/serializable.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace quarn {

class AssessmentExerciseData : public KZ::serializable_base {
public:
    explicit AssessmentExerciseData(const QString& title = QString());
    ~AssessmentExerciseData() override;

    void addOption(const QString& text);

    // The exercise's block of the assessment report: its heading, its options
    // with the evaluation marked, and those of its evaluated children. Empty for
    // a nested exercise and for one where neither it nor a child is evaluated.
    QString toHtml() const;
    // The options (all but the first, the "not evaluated" placeholder) and
    // notes of one exercise; empty while it is not evaluated.
    static QString optionsToHtml(const AssessmentExerciseData& exercise);

    KZ::status serialize(KZ::serializer& out) const override;
    // Reads the exercise and its children, which are one level deeper than it.
    KZ::status deserialize(KZ::deserializer& in) override;

    QString title;
    QStringList options;
    std::vector<std::unique_ptr<AssessmentExerciseData>> children;
    QString currentAssessment;  // one of the options, or empty while not evaluated
    QString notes;
    // 0 for a top-level exercise, one more per level of nesting. Counted from the
    // tree itself, so a damaged element around an exercise cannot move it.
    int depth = 0;
};

}  // namespace quarn
