#pragma once
// The parts fitted to a bike for one Kro activity: saddle, handlebar, pedals,
// shoes, crank, stem and wheels. Lengths are millimetres, the stem angle degrees
// and the wheels metres; a value not entered is the not-set value.

#include "foundation/constants.h"
#include "foundation/serializable.h"

#include <QString>

namespace quarn {

class BikeComponents : public KZ::serializable_base {
public:
    BikeComponents();

    // Empty texts, the numbers not set, both wheels 0.7 m.
    void clear();

    // Report codes 71000 to 71010.
    QString textOfParam(int code) const;

    // Values that are not set are left out of the file.
    KZ::status serialize(KZ::serializer& out) const override;
    // Clears first; a missing or unreadable number reads as not set.
    KZ::status deserialize(KZ::deserializer& in) override;

    QString saddleMake;
    QString saddleModel;
    double crankLength = KZ::unsetValue;
    double stemHeight = KZ::unsetValue;
    double stemLength = KZ::unsetValue;
    double stemAngle = KZ::unsetValue;
    double frontWheel = 0.7;
    double rearWheel = 0.7;
    QString handlebarMake;
    QString handlebarModel;
    QString pedalMake;
    QString pedalModel;
    QString shoeMake;
    QString shoeModel;
    double armPadSpacerHeight = KZ::unsetValue;
};

}  // namespace quarn
