/*
 * Keeps a session's three free texts and its top-level exercises, and moves them through the
 * serializer. serialize writes the texts and then hands each exercise the same serializer.
 * deserialize rebuilds everything from one token stream: text elements point the MultiLineReader
 * at a field, and each exercise element is read by a fresh AssessmentExerciseData.
 */
#include "assessment/assessment_activity_data.h"

#include "core/records/record_io.h"
#include "foundation/serializer.h"

namespace quarn {

namespace {
// Has to match the tag AssessmentExerciseData writes for itself; any other element name falls
// through to skipElement on reading.
const char* const kExerciseTag = "assessmentExercise";
}

AssessmentActivityData::AssessmentActivityData() : KZ::serializable_base("assessmentActivity") {}

AssessmentActivityData::~AssessmentActivityData() = default;

KZ::status AssessmentActivityData::serialize(KZ::serializer& out) const {
    out.text("notesMain", toString8(notesMain));
    out.text("goals", toString8(goals));
    out.text("injuries", toString8(injuries));
    KZ::status result = KZ::status_okay;
    for (const auto& exercise : exercises) {
        result = exercise->serialize(out);
    }
    return result;
}

KZ::status AssessmentActivityData::deserialize(KZ::deserializer& in) {
    // Cleared first, so a file that lacks one of the texts leaves it empty instead of keeping an
    // earlier value.
    notesMain.clear();
    goals.clear();
    injuries.clear();
    exercises.clear();
    RecordTokens t(in);
    MultiLineReader texts;
    while (t.next()) {
        if (t.isBegin()) {
            if (t.is("notesMain")) {
                texts.start(&notesMain);
            } else if (t.is("goals")) {
                texts.start(&goals);
            } else if (t.is("injuries")) {
                texts.start(&injuries);
            } else if (t.is(kExerciseTag)) {
                auto exercise = std::make_unique<AssessmentExerciseData>();
                const KZ::status read = exercise->deserialize(in);
                // A failed exercise ends the whole read with its status, and that exercise is not
                // added.
                if (!read.is_okay()) return read;
                exercises.push_back(std::move(exercise));
            } else {
                t.skipElement();
            }
            continue;
        }
        // Every token outside a recognised element start goes to the reader, which files it under
        // the text last started.
        texts.take(t);
    }
    return t.status();
}

}  // namespace quarn
