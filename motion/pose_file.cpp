// The ".pose" file: Motion::serialize and Motion::deserialize, and the marker text.

#include "motion/pose_file.h"

#include "core/records/record_io.h"
#include "foundation/deserializer.h"
#include "foundation/serializer.h"
#include "motion/motion.h"
#include "motion/number_text.h"

#include <QDebug>

#include <cmath>

namespace quarn {

const char* const poseMarkerNames[harnessMarkerCount] = {"ft", "he", "an", "kn", "hp", "sh", "el", "wr"};

namespace {

const char* const kIsoDateTime = "yyyy-MM-ddTHH:mm:ss";
constexpr KZ::status kBadValue = KZ::status_failure | KZ::Error_BadValue;

std::string axisText(const XYZ::vector3& v) {
    std::string text;
    appendFixed(text, v.x, 1);
    text += ' ';
    appendFixed(text, v.y, 1);
    text += ' ';
    appendFixed(text, v.z, 1);
    return text;
}

bool isMarker(std::string_view name, int m) {
    return name[0] == poseMarkerNames[m][0] && name[1] == poseMarkerNames[m][1];
}

// The slot of the marker named `name`, or -1. A frame lists its markers in slot
// order, so the slot after the previous marker's is looked at first.
int markerNamed(std::string_view name, int previous) {
    if (name.size() != 2) return -1;
    const int next = (previous + 1) % harnessMarkerCount;
    if (isMarker(name, next)) return next;
    for (int m = 0; m < harnessMarkerCount; ++m)
        if (isMarker(name, m)) return m;
    return -1;
}

// One number of a value; false (and `number` unchanged) when it holds none.
bool readNumber(std::string_view value, double& number) {
    return scanNumbers(value, &number, 1) == 1;
}

}  // namespace

std::string markerSampleText(const MarkerSample& sample) {
    const XYZ::vector3& p = sample.position;
    const bool finite = p.isValid();
    std::string text(1, finite ? sample.state : 'f');
    text += ' ';
    appendFixed(text, sample.time, 4);
    text += ' ';
    if (!finite) return text + " 0 0 0";
    appendFixed(text, p.x / KZ::metresPerMillimetre, 3);
    text += ' ';
    appendFixed(text, p.y / KZ::metresPerMillimetre, 3);
    text += ' ';
    appendFixed(text, p.z / KZ::metresPerMillimetre, 3);
    return text;
}

KZ::status parseMarkerSample(std::string_view text, MarkerSample& sample) {
    if (text.empty()) return kBadValue;
    double numbers[4];
    if (scanNumbers(text.substr(1), numbers, 4) != 4) return kBadValue;
    for (int i = 1; i < 4; ++i)
        if (!isReadableCoordinateMm(numbers[i])) return kBadValue;
    sample.state = text[0];
    sample.time = numbers[0];
    sample.position = XYZ::vector3(numbers[1], numbers[2], numbers[3]) * KZ::metresPerMillimetre;
    return KZ::status_okay;
}

KZ::status Motion::serialize(KZ::serializer& out) const {
    FieldWriter w(out);
    w.text("title", title);
    w.text("dateTime", dateTime.toString(kIsoDateTime));
    w.multiLine("notes", notes);
    w.text("watts", watts);
    w.bytes("upward", axisText(upward_));
    w.bytes("forward", axisText(forward_));
    w.bytes("viewedSide", std::string(1, viewedSide));
    std::string pso;
    appendFixed(pso, pedalSpindleOffset_.x / KZ::metresPerMillimetre, 1);
    w.bytes("psoX", pso);
    pso.clear();
    appendFixed(pso, pedalSpindleOffset_.z / KZ::metresPerMillimetre, 1);
    w.bytes("psoZ", pso);
    int index = 0;
    std::string number;
    for (const MotionFrame* f = firstFrame(); f != nullptr && !w.stopped(); f = nextFrame(f)) {
        w.beginObject("stxyz");
        out.comment(std::to_string(index++));
        for (int m = 0; m < harnessMarkerCount; ++m)
            w.bytes(poseMarkerNames[m], markerSampleText(f->samples[static_cast<std::size_t>(m)]));
        // Only finite numbers are stored, so a file always reads back without error.
        const auto optional = [&](const char* name, double value) {
            if (value == 0.0 || !std::isfinite(value)) return;
            number.clear();
            appendFixed(number, value, 2);
            w.bytes(name, number);
        };
        optional("rev", f->rev);
        optional("velocity", f->velocity);
        optional("power", f->power);
        w.endObject();
    }
    return w.status();
}

KZ::status Motion::deserialize(KZ::deserializer& in) {
    clearFrames();
    vFindPedalSpindle = false;
    KZ::status running = KZ::status_okay;
    double psoX = KZ::unsetValue;
    double psoZ = KZ::unsetValue;
    bool psoXRead = false;
    bool psoZRead = false;
    MotionFrame scratch;

    int marker = -1;

    RecordTokens t(in);
    MultiLineReader notesReader;
    while (t.next()) {
        if (t.isBegin()) {
            if (t.is("notes")) {
                notesReader.start(&notes);
            } else if (t.is("stxyz")) {
                // A marker the frame leaves out stays failed, at the previous frame's place.
                for (MarkerSample& s : scratch.samples) s.state = 'f';
                scratch.rev = 0.0;
                scratch.crankAngle = 0.0;
                scratch.velocity = KZ::unsetValue;
                scratch.power = KZ::unsetValue;
            } else {
                t.skipElement();  // an element of another writer
            }
            continue;
        }
        if (t.isEnd() && t.is("stxyz")) {
            addFrame(scratch);
            continue;
        }
        // Numbers are read where they lie in the reader's line, without a copy.
        const std::string_view value = t.valueView();
        const int m = t.isValue() ? markerNamed(t.nameView(), marker) : -1;
        if (m >= 0) {  // the bulk of a file first
            marker = m;
            running = parseMarkerSample(value, scratch.samples[static_cast<std::size_t>(m)]);
        } else if (notesReader.take(t) || !t.isValue()) {
            continue;
        } else if (t.is("title")) {
            title = t.text();
        } else if (t.is("dateTime")) {
            dateTime = QDateTime::fromString(t.text(), Qt::ISODate);
        } else if (t.is("watts")) {
            watts = t.text();
        } else if (t.is("index")) {
        } else if (t.is("viewedSide")) {
            // The side is one byte in memory and in the file: a first character that is
            // not ASCII cannot be one, and written back alone it would break the file.
            if (!value.empty() && static_cast<unsigned char>(value[0]) < 0x80) viewedSide = value[0];
        } else if (t.is("psoX")) {
            qDebug() << "read in psoX of " << t.text();
            psoXRead = readNumber(value, psoX);
        } else if (t.is("psoZ")) {
            qDebug() << "read in psoZ of " << t.text();
            psoZRead = readNumber(value, psoZ);
        } else if (t.is("rev") || t.is("velocity") || t.is("power")) {
            double& field = t.is("rev") ? scratch.rev : t.is("velocity") ? scratch.velocity : scratch.power;
            if (!readNumber(value, field)) running = kBadValue;
        } else if (t.is("upward") || t.is("forward")) {
            double v[3];
            if (scanNumbers(value, v, 3) == 3) {
                XYZ::vector3 axis(v[0], v[1], v[2]);
                axis.normalize();
                (t.is("upward") ? upward_ : forward_) = axis;
                lateral();
            } else {
                running = kBadValue;
            }
        } else {
            in.log_error(KZ::Error_UnknownTag, t.name());  // noted, and read on
            continue;
        }
        if (!running.is_okay()) in.log_error(KZ::Error_BadValue, "faulty data or tag");
    }

    // The offset is only of use whole: one number that did not read leaves it unknown.
    vFindPedalSpindle = psoXRead && psoZRead;
    pedalSpindleOffset_ = vFindPedalSpindle
                              ? XYZ::vector3(psoX * KZ::metresPerMillimetre, 0.0, psoZ * KZ::metresPerMillimetre)
                              : XYZ::invalidPoint;
    if (t.isEnd() && t.status().is_okay()) return running;
    return t.status();
}

}  // namespace quarn
