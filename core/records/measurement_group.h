#pragma once
// A named list of pose parameter codes that a fitter keeps in the operator
// profile; the pose page shows the measurements of a chosen group.

#include "foundation/serializable.h"

#include <QString>
#include <QVector>

namespace quarn {

class MeasurementGroup : public KZ::serializable_base {
public:
    MeasurementGroup();
    explicit MeasurementGroup(const QString& title);

    bool contains(int code) const { return codes_.contains(code); }
    void addMeasurement(int code) { codes_.append(code); }
    // Empties the code list; the title stays.
    void clear() { codes_.clear(); }
    const QVector<int>& codes() const { return codes_; }

    QString title;

    // Writes its own "measurementGroup" element: "title", then one "id" per code.
    KZ::status serialize(KZ::serializer& out) const override;
    // Called right after the begin token of its element; replaces the codes.
    KZ::status deserialize(KZ::deserializer& in) override;

private:
    QVector<int> codes_;
};

}  // namespace quarn
