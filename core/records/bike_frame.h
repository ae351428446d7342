#pragma once
// One bike frame of a client (file "info.bike" in the bike's folder).

#include "foundation/serializable.h"

#include <QString>

namespace quarn {

class UserClient;

class BikeFrame : public KZ::serializable_base {
public:
    // The owning client is not owned and may be null.
    explicit BikeFrame(UserClient* owner);

    UserClient* owner() const { return owner_; }

    const QString& make() const { return make_; }
    void setMake(const QString& make) { make_ = make; }
    const QString& model() const { return model_; }
    void setModel(const QString& model) { model_ = model; }
    int year() const { return year_; }
    void setYear(int year) { year_ = year; }
    const QString& size() const { return size_; }
    void setSize(const QString& size) { size_ = size; }
    // 0 "Road", 1 "Time Trial", 2 "Mtn Bike", 3 "Triathlon", 4 "-" (not set).
    int frameClass() const { return class_; }
    void setFrameClass(int frameClass) { class_ = frameClass; }
    bool isFitBike() const { return isFitBike_; }
    void setFitBike(bool fitBike) { isFitBike_ = fitBike; }

    static QString className(int index);
    static int classIndex(const QString& name);

    // Report codes 70020 to 70070.
    QString textOfParam(int code) const;

    KZ::status serialize(KZ::serializer& out) const override;
    // Nothing is reset first.
    KZ::status deserialize(KZ::deserializer& in) override;

private:
    UserClient* owner_;
    QString make_;
    QString model_;
    int class_;
    bool isFitBike_ = false;
    QString size_ = QStringLiteral("invalid");
    int year_ = 0;
};

}  // namespace quarn
