#pragma once
// The bike fit measurement table of one Kro activity and its bike frame: 25
// named measurements chosen by the frame's class, with their values, grouped
// into 20 sets, each with the picture that explains it. Each measurement is a
// report code of the bike fit catalogue, with its name, unit and value. The
// measurement panels show the sets; nothing here draws.

#include "core/records/session_measurement.h"

#include <QList>
#include <QString>

#include <array>

namespace quarn {

class ActivityKroData;
class BikeFrame;

// One picture and the measurements it illustrates.
class BikeMeasurementSet {
public:
    // A compiled-in picture (":/Icons/<name>.png"); empty when the frame's class
    // has none for this set.
    QString picture;

    // Appends a copy.
    void append(const SessionMeasurement& measurement) { measurements_.append(measurement); }
    const QList<SessionMeasurement>& measurements() const { return measurements_; }

private:
    QList<SessionMeasurement> measurements_;
};

class BikeMeasurementInit {
public:
    static constexpr int setCount = 20;
    static constexpr int measurementCount = 25;

    // Neither pointer is owned. Builds the table for the frame's class (a missing
    // frame counts as class "-"), derives the record's geometry and stores the
    // values, then fills the sets with copies that carry them.
    BikeMeasurementInit(ActivityKroData* record, BikeFrame* frame);

    const BikeMeasurementSet& set(int index) const { return sets_.at(index); }
    // A measurement that the class does not set up has an empty name, no unit
    // and no value.
    const SessionMeasurement& measurement(int index) const { return measurements_.at(index); }

    // The frame's class: 0 "Road", 1 "Time Trial", 2 "Mtn Bike", 3 "Triathlon", 4 "-".
    int frameClass() const { return frameClass_; }

private:
    void buildMeasurementTable();
    void computeValues();
    void buildMeasurementSets();

    std::array<BikeMeasurementSet, setCount> sets_;
    ActivityKroData* record_;
    std::array<SessionMeasurement, measurementCount> measurements_;
    int frameClass_;
};

}  // namespace quarn
