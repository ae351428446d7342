#pragma once
// The picture settings of one camera as kept between uses: the camera's name and,
// for each of its 18 settings, the value and the flags it had (1 automatic,
// 2 manual; 0 marks a setting the camera did not report, which is never written
// back). Stored as "camera1.config" or "camera2.config" in the application-data
// folder, one camera per file.

#include "foundation/serializable.h"

#include <QString>

#include <array>

namespace quarn {

class CameraSettingsSerializer : public KZ::serializable_base {
public:
    static constexpr int kSettingCount = 18;

    CameraSettingsSerializer();

    // Camera controls 0 to 6 and 19, picture properties 0 to 9; false (nothing
    // stored or given) for any other number.
    bool setCameraControlValue(int number, int value, int flags);
    bool setVideoProcAmpValue(int number, int value, int flags);
    bool cameraControlValue(int number, int& value, int& flags) const;
    bool videoProcAmpValue(int number, int& value, int& flags) const;

    // The name, then the 18 values and the 18 flags in file order.
    KZ::status serialize(KZ::serializer& out) const override;
    // Reads on past an unknown element, which makes the result a failure and
    // every value after it logged as faulty; the values read are kept.
    KZ::status deserialize(KZ::deserializer& in) override;

    QString cameraName;

private:
    std::array<int, kSettingCount> values_{};
    std::array<int, kSettingCount> flags_{};
};

}  // namespace quarn
