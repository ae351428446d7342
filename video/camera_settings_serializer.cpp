/*
 * Maps the 18 camera settings to fixed slots in two parallel arrays, values_ and flags_, through
 * the kSettings table, whose order is also the file order. The setters and getters find a slot by
 * property group and number with a linear search over that table. serialize writes the name, then
 * every value key, then every flags key. deserialize matches each value token's tag against those
 * keys and stores the token's leading integer in the matching slot.
 */
#include "video/camera_settings_serializer.h"

#include "core/records/record_io.h"
#include "platform/camera.h"

#include <climits>
#include <cstdint>

namespace quarn {
namespace {

using Group = platform::CameraPropertyGroup;

// key and flagsKey are the file tags for the value and the flags; group and number identify the
// camera property for lookup.
struct Setting {
    const char* key;
    const char* flagsKey;
    Group group;
    int number;
};

// File order.
constexpr Setting kSettings[CameraSettingsSerializer::kSettingCount] = {
    {"Pan", "PanFlags", Group::CameraControl, 0},
    {"Tilt", "TiltFlags", Group::CameraControl, 1},
    {"Roll", "RollFlags", Group::CameraControl, 2},
    {"Zoom", "ZoomFlags", Group::CameraControl, 3},
    {"Exposure", "ExposureFlags", Group::CameraControl, 4},
    {"Iris", "IrisFlags", Group::CameraControl, 5},
    {"Focus", "FocusFlags", Group::CameraControl, 6},
    {"RightLight", "RightLightFlags", Group::CameraControl, 19},
    {"Brightness", "BrightnessFlags", Group::VideoProcAmp, 0},
    {"Contrast", "ContrastFlags", Group::VideoProcAmp, 1},
    {"Hue", "HueFlags", Group::VideoProcAmp, 2},
    {"ColorIntensity", "ColorIntensityFlags", Group::VideoProcAmp, 3},
    {"Sharpness", "SharpnessFlags", Group::VideoProcAmp, 4},
    {"Gamma", "GammaFlags", Group::VideoProcAmp, 5},
    {"ColorEnable", "ColorEnableFlags", Group::VideoProcAmp, 6},
    {"WhiteBalance", "WhiteBalanceFlags", Group::VideoProcAmp, 7},
    {"BacklightCompensation", "BacklightCompensationFlags", Group::VideoProcAmp, 8},
    {"Gain", "GainFlags", Group::VideoProcAmp, 9},
};

// Returns -1 when no entry matches; for example, camera control 7 gives -1, since the table's
// controls jump from 6 to 19.
int slotOf(Group group, int number) {
    for (int i = 0; i < CameraSettingsSerializer::kSettingCount; ++i)
        if (kSettings[i].group == group && kSettings[i].number == number) return i;
    return -1;
}

// The leading decimal integer of a text (blanks and a sign allowed before it),
// held to the range of int; 0 when the text starts with none.
int leadingInteger(const char* text) {
    while (*text == ' ' || *text == '\t') ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    // Digits stop being added once magnitude passes INT_MAX, so the int64 cannot overflow.
    // "99999999999" freezes after ten digits and clamps to INT_MAX, "-3000000000" clamps to
    // INT_MIN, "-5x" gives -5, and "abc" gives 0.
    std::int64_t magnitude = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        if (magnitude <= INT_MAX) magnitude = magnitude * 10 + (*text - '0');
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

CameraSettingsSerializer::CameraSettingsSerializer() : KZ::serializable_base("CameraSettings") {}

// Value and flags go into the same slot; an unknown number leaves both arrays unchanged.
bool CameraSettingsSerializer::setCameraControlValue(int number, int value, int flags) {
    const int slot = slotOf(Group::CameraControl, number);
    if (slot < 0) return false;
    values_[slot] = value;
    flags_[slot] = flags;
    return true;
}

bool CameraSettingsSerializer::setVideoProcAmpValue(int number, int value, int flags) {
    const int slot = slotOf(Group::VideoProcAmp, number);
    if (slot < 0) return false;
    values_[slot] = value;
    flags_[slot] = flags;
    return true;
}

// On false, value and flags are left untouched.
bool CameraSettingsSerializer::cameraControlValue(int number, int& value, int& flags) const {
    const int slot = slotOf(Group::CameraControl, number);
    if (slot < 0) return false;
    value = values_[slot];
    flags = flags_[slot];
    return true;
}

bool CameraSettingsSerializer::videoProcAmpValue(int number, int& value, int& flags) const {
    const int slot = slotOf(Group::VideoProcAmp, number);
    if (slot < 0) return false;
    value = values_[slot];
    flags = flags_[slot];
    return true;
}

// Keys come from kSettings, so the file order is the table order; the writer's collected status is
// returned.
KZ::status CameraSettingsSerializer::serialize(KZ::serializer& out) const {
    FieldWriter w(out);
    w.text("CameraName", cameraName);
    for (int i = 0; i < kSettingCount; ++i) w.integer(kSettings[i].key, values_[i]);
    for (int i = 0; i < kSettingCount; ++i) w.integer(kSettings[i].flagsKey, flags_[i]);
    return w.status();
}

KZ::status CameraSettingsSerializer::deserialize(KZ::deserializer& in) {
    // Once an unknown element or tag makes running a failure, it never returns to okay, so every
    // later value token logs an error too.
    KZ::status running = KZ::status_okay;
    constexpr KZ::status kUnknown = KZ::status_failure | KZ::Error_UnknownTag;
    RecordTokens t(in);
    while (t.next()) {
        if (t.isBegin()) {
            t.skipElement();  // an element of another writer
            running = kUnknown;
            in.log_error(KZ::Error_BadValue, "faulty data or tag");
            continue;
        }
        // Tokens that are neither element starts nor values are skipped.
        if (!t.isValue()) continue;
        if (t.is("CameraName")) {
            cameraName = t.text();
        } else {
            int* field = nullptr;
            // The search stops at the first slot whose value key or flags key matches the tag.
            for (int i = 0; i < kSettingCount && !field; ++i) {
                if (t.is(kSettings[i].key))
                    field = &values_[i];
                else if (t.is(kSettings[i].flagsKey))
                    field = &flags_[i];
            }
            if (field)
                *field = leadingInteger(t.value().c_str());
            else
                running = kUnknown;
        }
        if (!running.is_okay()) in.log_error(KZ::Error_BadValue, "faulty data or tag");
    }
    // An error from the token reader itself takes precedence over the unknown-tag failure.
    return t.status().is_okay() ? running : t.status();
}

}  // namespace quarn
