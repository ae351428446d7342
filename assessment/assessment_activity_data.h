#pragma once
// A session's legacy assessment ("info.assessment"), and the template new
// sessions start from ("default.assessment"): the exercise tree and three free
// texts for the whole assessment.

#include "assessment/assessment_exercise_data.h"
#include "foundation/serializable.h"

#include <QString>

#include <memory>
#include <vector>

namespace quarn {

class AssessmentActivityData : public KZ::serializable_base {
public:
    AssessmentActivityData();
    ~AssessmentActivityData() override;

    KZ::status serialize(KZ::serializer& out) const override;
    // Replaces the texts and the exercise tree with the file's.
    KZ::status deserialize(KZ::deserializer& in) override;

    QString notesMain;
    QString injuries;
    QString goals;
    std::vector<std::unique_ptr<AssessmentExerciseData>> exercises;  // the top-level exercises
};

}  // namespace quarn
