// Feeds arbitrary bytes to the legacy assessment reader: it must never crash,
// give every exercise its nesting depth, and whatever it read must come back
// through the writer and the reader unchanged.

#include "assessment/assessment_activity_data.h"
#include "foundation/deserializer_xml.h"
#include "foundation/serializer_xml.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Exercises = std::vector<std::unique_ptr<quarn::AssessmentExerciseData>>;

// Always returns a record, never null. It stays default-constructed unless the first token begins
// an element named "assessmentActivity"; in that case the record's own `deserialize` consumes the
// rest of the input.
std::unique_ptr<quarn::AssessmentActivityData> readAssessment(std::istream& in) {
    auto record = std::make_unique<quarn::AssessmentActivityData>();
    KZ::deserializer_XML reader(&in);
    KZ::string8 name, value;
    if (reader.next_token(name, value) == KZ::token_begin_object && name == "assessmentActivity") {
        record->deserialize(reader);
    }
    return record;
}

// Top-level exercises must be at depth 0 and each child exactly one deeper than its parent,
// checked recursively; an empty list passes.
bool depthsFollowNesting(const Exercises& exercises, int depth) {
    for (const auto& e : exercises) {
        if (e->depth != depth || !depthsFollowNesting(e->children, depth + 1)) return false;
    }
    return true;
}

// Compares trees position by position; a size mismatch at any level fails, so a reordered or
// dropped exercise is caught as well as a changed field.
bool sameTree(const Exercises& a, const Exercises& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const quarn::AssessmentExerciseData& x = *a[i];
        const quarn::AssessmentExerciseData& y = *b[i];
        if (x.title != y.title || x.options != y.options || x.currentAssessment != y.currentAssessment ||
            x.notes != y.notes || x.depth != y.depth || !sameTree(x.children, y.children)) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Discards every Qt log message, so warnings raised on malformed input do not flood the
    // fuzzer's output.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The size is passed explicitly, so embedded zero bytes in the input reach the reader too.
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const auto read = readAssessment(in);
    // Trapping is how a check failure becomes a crash the fuzzer records.
    if (!depthsFollowNesting(read->exercises, 0)) __builtin_trap();

    std::stringstream file;
    {
        KZ::serializer_XML writer(&file);
        writer.object("assessmentActivity", *read);
    }
    // A stringstream keeps separate read and write positions, so this read starts at the beginning
    // of what was just written.
    const auto again = readAssessment(file);
    // Only the main notes, goals, injuries and the exercise tree take part in the round-trip
    // check.
    if (again->notesMain != read->notesMain || again->goals != read->goals || again->injuries != read->injuries ||
        !sameTree(again->exercises, read->exercises)) {
        __builtin_trap();
    }
    return 0;
}
