/*
 * Turns one exercise and its evaluated direct children into an HTML block of the assessment
 * report, and reads and writes the exercise tree as nested elements. deserialize recurses once per
 * child element and gives each child a depth one greater than its parent. toHtml uses that depth
 * so that only top-level exercises emit a block, and each block draws its children through
 * optionsToHtml. Every user-typed text passes through escaped before it reaches the HTML.
 */
#include "assessment/assessment_exercise_data.h"

#include "core/records/record_io.h"
#include "foundation/serializer.h"

#include <QCoreApplication>

namespace quarn {

namespace {
// The element name used by serialize, by the child test in deserialize and by the activity's
// reader.
const char* const kTag = "assessmentExercise";

// Titles, options and notes are typed by people: they go into the report as
// text, never as markup.
QString escaped(const QString& text) {
    return text.toHtmlEscaped();
}
}  // namespace

AssessmentExerciseData::AssessmentExerciseData(const QString& title) : KZ::serializable_base(kTag), title(title) {}

AssessmentExerciseData::~AssessmentExerciseData() = default;

void AssessmentExerciseData::addOption(const QString& text) {
    options.append(text);
}

QString AssessmentExerciseData::toHtml() const {
    // Children are drawn inside their parent's block, so a nested exercise returns nothing of its
    // own; only direct children are drawn there.
    if (depth != 0) {
        return QString();
    }
    // True once any direct child has an evaluation, so a parent with no evaluation of its own
    // still gets a heading when a child is evaluated.
    bool childEvaluated = false;
    for (const auto& child : children) {
        childEvaluated = childEvaluated || !child->currentAssessment.isEmpty();
    }
    if (currentAssessment.isEmpty() && !childEvaluated) {
        return QString();
    }
    QString html = QStringLiteral("<h3>") + escaped(title) + QStringLiteral("</h3>\n\n");
    // An evaluated exercise without options gets a heading but no options block of its own.
    if (!options.isEmpty() && !currentAssessment.isEmpty()) {
        html += QStringLiteral("<div class=\"posture\">\n") + optionsToHtml(*this) + QStringLiteral("</div>\n");
    }
    for (const auto& child : children) {
        if (child->currentAssessment.isEmpty()) {
            continue;
        }
        html += QStringLiteral("<div class=\"posture\">\n  <div class=\"label\"><strong>") + escaped(child->title) +
                QStringLiteral("</strong></div>\n") + optionsToHtml(*child) + QStringLiteral("</div>\n");
    }
    return html;
}

QString AssessmentExerciseData::optionsToHtml(const AssessmentExerciseData& exercise) {
    if (exercise.currentAssessment.isEmpty()) {
        return QString();
    }
    QString html = QStringLiteral("  <div class=\"options\">\n");
    // Starts at 1 to skip the placeholder at index 0. With options {placeholder, A, B} and
    // currentAssessment B, A is written plain and B with the selected class.
    for (int i = 1; i < exercise.options.size(); ++i) {
        const QString& option = exercise.options[i];
        html += option == exercise.currentAssessment ? QStringLiteral("    <div class=\"option selected\">")
                                                     : QStringLiteral("    <div class=\"option\">");
        html += escaped(option) + QStringLiteral("</div>\n");
    }
    html += QStringLiteral("  </div>\n    <div class=\"notes\">\n      <p>") +
            QCoreApplication::translate("AssessmentExerciseData", "Notes") + QStringLiteral(": ") +
            escaped(exercise.notes) + QStringLiteral("</p>\n    </div>\n");
    return html;
}

KZ::status AssessmentExerciseData::serialize(KZ::serializer& out) const {
    const KZ::status opened = out.begin_object(kTag, this);
    // Nothing is written when the element cannot be opened; the fields, children and end_object
    // come only after a successful begin_object.
    if (!opened.is_okay()) {
        return opened;
    }
    out.value_string("title", toString8(title));
    out.value_string("currentAssessment", toString8(currentAssessment));
    out.value_string("notes", toString8(notes));
    // Options are written in list order and appended back in the same order by deserialize, so
    // index 0 stays the placeholder.
    for (const QString& option : options) {
        out.value_string("assessmentOption", toString8(option));
    }
    for (const auto& child : children) {
        child->serialize(out);
    }
    out.end_object();
    return KZ::status_okay;
}

KZ::status AssessmentExerciseData::deserialize(KZ::deserializer& in) {
    RecordTokens t(in);
    while (t.next()) {
        if (t.isBegin()) {
            if (t.is(kTag)) {
                // One call per level: the reader ends the input past its nesting
                // limit, which bounds this recursion.
                auto child = std::make_unique<AssessmentExerciseData>();
                // Set before the child reads, so its own children get depth + 2, and so on down
                // the tree.
                child->depth = depth + 1;
                const KZ::status read = child->deserialize(in);
                if (!read.is_okay()) return read;
                children.push_back(std::move(child));
            } else {
                t.skipElement();
            }
            continue;
        }
        // Tokens that are neither element starts nor values, and values with unknown names, change
        // nothing.
        if (!t.isValue()) {
            continue;
        }
        if (t.is("title")) {
            title = t.text();
        } else if (t.is("currentAssessment")) {
            currentAssessment = t.text();
        } else if (t.is("notes")) {
            notes = t.text();
        } else if (t.is("assessmentOption")) {
            addOption(t.text());
        }
    }
    return t.status();
}

}  // namespace quarn
