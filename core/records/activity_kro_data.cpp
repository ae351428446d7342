/*
 * Implements an activity record that writes named fields and nested objects through FieldWriter
 * and reads them back token by token through RecordTokens. Report codes are routed by range: two
 * fixed codes for title and notes, the geometry from 72000 and the components from 71000, with the
 * rest going to routeReportCode. Reading first resets the notes, bike points and geometry and sets
 * the version defaults.
 */
#include "core/records/activity_kro_data.h"

#include "core/records/html_text.h"
#include "core/records/record_context.h"
#include "core/records/record_io.h"
#include "core/records/report_code_router.h"

namespace quarn {

namespace {

const char* const kIsoDateTime = "yyyy-MM-ddTHH:mm:ss";

// At most kMaxVersionBytes bytes, never splitting a UTF-8 sequence.
KZ::string8 versionText(const KZ::string8& text) {
    if (text.size() <= ActivityKroData::kMaxVersionBytes) {
        return text;
    }
    std::size_t end = ActivityKroData::kMaxVersionBytes;
    // If the limit were 4 and the bytes were a, b, c, 0xC3, 0xA9: text[4] is a continuation byte,
    // so end backs up to 3 and "abc" is kept.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;  // back to the lead byte of the sequence that would be cut
    }
    return KZ::string8(text.substr(0, end));
}

}  // namespace

ActivityKroData::ActivityKroData(BikeFrame* bikeFrame)
    : KZ::serializable_base("kroActivity"),
      dateTime(contextDateTime()),
      geometry_(makeBikeGeometry()),
      bikeFrame_(bikeFrame) {}

ActivityKroData::~ActivityKroData() = default;

QString ActivityKroData::textOfParam(int code, bool inMillimetres, bool withUnit) const {
    // The exact codes are tested before the range checks, since 73000 and 73001 also satisfy >=
    // 72000.
    if (code == 73000) {
        return title;
    }
    if (code == 73001) {
        return textToHtml(notes);
    }
    if (code >= 72000) {
        return geometry_->textOfParam(code, inMillimetres, withUnit);
    }
    if (code >= 71000) {
        return components.textOfParam(code);
    }
    return routeReportCode(code, "ActivityKroData::textOfParam");
}

KZ::status ActivityKroData::serialize(KZ::serializer& out) const {
    FieldWriter w(out);
    w.bytes("majorVersion", majorVersion_);
    w.bytes("minorVersion", minorVersion_);
    w.text("title", title);
    w.text("dateTime", dateTime.toString(kIsoDateTime));
    w.multiLine("notes", notes);
    w.object("components", components);
    w.object("bikePoints", bikePoints);
    return w.status();
}

KZ::status ActivityKroData::deserialize(KZ::deserializer& in) {
    majorVersion_ = "7";
    minorVersion_ = "0";
    notes.clear();
    bikePoints.clear();
    geometry_->reset();

    RecordTokens t(in);
    MultiLineReader notesReader;
    while (t.next()) {
        if (t.isBegin()) {
            if (t.is("notes")) {
                notesReader.start(&notes);
            } else if (t.is("components")) {
                components.deserialize(in);
            } else if (t.is("bikePoints")) {
                bikePoints.deserialize(in);
            }
            continue;
        }
        // While a notes block is open, notesReader consumes its tokens, so note lines never match
        // the field names below.
        if (notesReader.take(t) || !t.isValue()) {
            continue;
        }
        if (t.is("majorVersion")) {
            majorVersion_ = versionText(t.value());
        } else if (t.is("minorVersion")) {
            minorVersion_ = versionText(t.value());
        } else if (t.is("title")) {
            title = t.text();
        } else if (t.is("dateTime")) {
            // An unparsable date gives an invalid QDateTime rather than keeping the constructor's
            // current time.
            dateTime = QDateTime::fromString(t.text(), Qt::ISODate);
        }
    }
    return t.status();
}

}  // namespace quarn
