#pragma once
// A full current-format assessment for the tests: every option group of every
// page chosen and every text field holding its own name, except a measurement
// that decides a choice, which holds that decision's threshold.

#include "assessment/pelk_assessment.h"

namespace quarn::test {

inline PelkAssessmentRecord fullAssessment() {
    PelkAssessmentRecord record;
    const auto& pages = assessmentPages();
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const PageDescription& page = *pages[p];
        QStringList& texts = record.values[p];
        for (std::size_t v = 0; v < page.values.size(); ++v) {
            const PageValue& value = page.values[v];
            texts[static_cast<int>(v)] = value.kind == PageValue::Kind::Choice ? value.options.last() : value.key;
        }
        for (const MeasurementRule& rule : page.measurementRules) {
            texts[rule.field] = QString::number(rule.threshold);
            texts[rule.choice] = rule.atOrAbove;
        }
    }
    return record;
}

}  // namespace quarn::test
