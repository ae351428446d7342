/*
 * Stores a group's title and codes as one "measurementGroup" element and reads them back, parsing
 * each "id" leniently so that a malformed code becomes a number rather than a failed read.
 */
#include "core/records/measurement_group.h"

#include "core/records/record_io.h"

namespace quarn {

namespace {
const char* const kTag = "measurementGroup";

// The leading digits of a text (with an optional sign), 0 when there are none.
int leadingInteger(const QString& text) {
    const QString trimmed = text.trimmed();
    int end = 0;
    if (end < trimmed.size() && (trimmed[end] == QLatin1Char('-') || trimmed[end] == QLatin1Char('+'))) {
        ++end;
    }
    while (end < trimmed.size() && trimmed[end].isDigit() && trimmed[end].unicode() < 128) {
        ++end;
    }
    bool ok = false;
    const int value = trimmed.leftRef(end).toInt(&ok);
    return ok ? value : 0;
}
}  // namespace

MeasurementGroup::MeasurementGroup() : KZ::serializable_base(kTag) {}

MeasurementGroup::MeasurementGroup(const QString& title) : KZ::serializable_base(kTag), title(title) {}

KZ::status MeasurementGroup::serialize(KZ::serializer& out) const {
    const KZ::status opened = out.begin_object(kTag, this);
    if (!opened.is_okay()) {
        return opened;
    }
    out.value_string("title", toString8(title));
    for (int code : codes_) {
        out.value_int("id", code);
    }
    out.end_object();
    return KZ::status_okay;
}

KZ::status MeasurementGroup::deserialize(KZ::deserializer& in) {
    // Clearing first makes a read replace the codes; the title keeps its old value unless the
    // element holds one.
    codes_.clear();
    RecordTokens tokens(in);
    while (tokens.next()) {
        if (!tokens.isValue()) {
            continue;
        }
        if (tokens.is("title")) {
            title = tokens.text();
        } else if (tokens.is("id")) {
            codes_.append(leadingInteger(tokens.text()));
        }
    }
    return tokens.status();
}

}  // namespace quarn
