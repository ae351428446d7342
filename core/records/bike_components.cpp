/*
 * Reads, writes and reports the parts of one bike fit. serialize turns each number into an integer
 * field and leaves out any without an integer form: wheels become rounded millimetres, crank, arm
 * pad spacer and stem height become truncated tenths, and stem length and angle become truncated
 * whole numbers. deserialize clears, then matches tokens by name and undoes each scaling. Stem
 * fields are told apart by their enclosing "stem" element. textOfParam maps report codes to
 * display texts.
 */
#include "core/records/bike_components.h"

#include "core/records/record_io.h"
#include "core/records/unit_format.h"

#include <QCoreApplication>

#include <climits>
#include <cmath>
#include <optional>

namespace quarn {

namespace {

// The integer a value is stored as: cut toward zero, or rounded when asked.
// Nothing when the value is not set or has no integer form; the smallest
// integer is kept free because older files used it for "not set".
std::optional<int> storedInteger(double value, bool rounded) {
    // Infinity and NaN have no integer form, so such values are left out of the file.
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    // Rounding adds a half and floors, so 2.5 gives 3 and -2.5 gives -2; cutting gives 2 for 2.7
    // and -2 for -2.7.
    const double whole = rounded ? std::floor(value + 0.5) : std::trunc(value);
    // The `<=` keeps INT_MIN itself out, so the old "not set" marker is never written as a real
    // value.
    if (whole <= static_cast<double>(INT_MIN) || whole > static_cast<double>(INT_MAX)) {
        return std::nullopt;
    }
    return static_cast<int>(whole);
}

// Unreadable text, and the old marker INT_MIN (for example "-2147483648"), both read back as not
// set.
double storedNumber(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || value == static_cast<double>(INT_MIN)) {
        return KZ::unsetValue;
    }
    return value;
}

// A value without a stored integer writes no field at all, so reading it back leaves the value
// from clear().
void writeNumber(FieldWriter& w, const char* name, double value, bool rounded = false) {
    if (const auto stored = storedInteger(value, rounded)) {
        w.integer(name, *stored);
    }
}

// Up to six significant digits plus the translated unit, for example 172.5 gives "172.5 mm". A
// value that is not finite shows "-".
QString millimetreText(double millimetres) {
    if (!std::isfinite(millimetres)) {
        return QStringLiteral("-");
    }
    return QString::number(millimetres, 'g', 6) + QCoreApplication::translate("BikeComponents", " mm");
}

// Make and model are always joined by one space, so two empty texts give " ".
QString joined(const QString& make, const QString& model) {
    return make + QLatin1Char(' ') + model;
}

}  // namespace

BikeComponents::BikeComponents() : KZ::serializable_base("bikeComponents") {
    clear();
}

void BikeComponents::clear() {
    saddleMake.clear();
    saddleModel.clear();
    crankLength = KZ::unsetValue;
    stemHeight = KZ::unsetValue;
    stemLength = KZ::unsetValue;
    stemAngle = KZ::unsetValue;
    frontWheel = 0.7;
    rearWheel = 0.7;
    handlebarMake.clear();
    handlebarModel.clear();
    pedalMake.clear();
    pedalModel.clear();
    shoeMake.clear();
    shoeModel.clear();
    armPadSpacerHeight = KZ::unsetValue;
}

QString BikeComponents::textOfParam(int code) const {
    switch (code) {
        case 71000:
            // The millimetre length is scaled by metresPerMillimetre, and the degree angle by
            // radiansPerDegree, before formatting.
            return formatLength(stemLength * KZ::metresPerMillimetre, true, true);
        case 71001:
            return formatAngle(stemAngle * KZ::radiansPerDegree, true, true);
        case 71002:
            return millimetreText(stemHeight);
        case 71003:
            return millimetreText(crankLength);
        case 71005:
            return joined(pedalMake, pedalModel);
        case 71006:
            return joined(saddleMake, saddleModel);
        case 71007:
            return joined(handlebarMake, handlebarModel);
        case 71008:
            // The rear wheel is divided by 0.501 before formatting, so the default 0.7 gives about
            // 1.397.
            return formatLength(rearWheel / 0.501, true, true);
        case 71009:
            return joined(shoeMake, shoeModel);
        case 71010:
            return millimetreText(armPadSpacerHeight);
        // Every code not listed, including 71004, gets the unknown-code text.
        default:
            return unknownCodeText("BikeComponents::textOfParam", code);
    }
}

KZ::status BikeComponents::serialize(KZ::serializer& out) const {
    FieldWriter w(out);
    // Wheels are stored as rounded millimetres, so 0.7 m is written as 700.
    writeNumber(w, "front_wheel", frontWheel / KZ::metresPerMillimetre, true);
    writeNumber(w, "rear_wheel", rearWheel / KZ::metresPerMillimetre, true);
    w.text("saddleMake", saddleMake);
    w.text("saddleModel", saddleModel);
    // Crank length is stored in tenths of a millimetre and cut toward zero, so 172.56 is written
    // as 1725 and reads back as 172.5.
    writeNumber(w, "crank_length", crankLength * 10);
    w.text("pedalMake", pedalMake);
    w.text("pedalModel", pedalModel);
    w.text("shoeMake", shoeMake);
    w.text("shoeModel", shoeModel);
    w.text("handlebarMake", handlebarMake);
    w.text("handlebarModel", handlebarModel);
    writeNumber(w, "armPadSpacerHeight", armPadSpacerHeight * 10);
    // The stem fields must stay inside "stem", because deserialize only takes "height", "length"
    // and "angle" there.
    w.beginObject("stem");
    writeNumber(w, "height", stemHeight * 10);
    // Length and angle lose any fraction, so 100.8 is written as 100.
    writeNumber(w, "length", stemLength);
    writeNumber(w, "angle", stemAngle);
    w.endObject();
    return w.status();
}

KZ::status BikeComponents::deserialize(KZ::deserializer& in) {
    // Clearing first means any field missing from the file comes out not set, or 0.7 m for the
    // wheels.
    clear();
    RecordTokens t(in);
    while (t.next()) {
        if (!t.isValue()) {
            continue;
        }
        const QString value = t.text();
        // This is checked for each token, so a "height", "length" or "angle" outside "stem"
        // matches no branch and is ignored.
        const bool inStem = in.level_name(-1) == "stem";
        if (inStem && t.is("height")) {
            // Dividing by ten undoes the scaling, so 1725 reads as 172.5.
            stemHeight = storedNumber(value) / 10;
        } else if (inStem && t.is("length")) {
            stemLength = storedNumber(value);
        } else if (inStem && t.is("angle")) {
            stemAngle = storedNumber(value);
        } else if (t.is("crank_length")) {
            crankLength = storedNumber(value) / 10;
        } else if (t.is("armPadSpacerHeight")) {
            armPadSpacerHeight = storedNumber(value) / 10;
        } else if (t.is("front_wheel")) {
            frontWheel = storedNumber(value) * KZ::metresPerMillimetre;
        } else if (t.is("rear_wheel") || t.is("rear")) {
            rearWheel = storedNumber(value) * KZ::metresPerMillimetre;
        } else if (t.is("saddleMake")) {
            saddleMake = value;
        } else if (t.is("saddleModel")) {
            saddleModel = value;
        } else if (t.is("handlebarMake")) {
            handlebarMake = value;
        } else if (t.is("handlebarModel")) {
            handlebarModel = value;
        } else if (t.is("pedalMake")) {
            pedalMake = value;
        } else if (t.is("pedalModel")) {
            pedalModel = value;
        } else if (t.is("shoeMake")) {
            shoeMake = value;
        } else if (t.is("shoeModel")) {
            shoeModel = value;
        }
    }
    return t.status();
}

}  // namespace quarn
