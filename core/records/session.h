#pragma once
// One fitting session of a client on one bike frame (file "info.session" in the
// session's folder).

#include "foundation/serializable.h"

#include <QDateTime>
#include <QString>

namespace quarn {

class BikeFrame;
class UserClient;

class Session : public KZ::serializable_base {
public:
    // Neither the bike frame nor the client is owned; both may be null. The start
    // time is the record context's current time.
    Session(BikeFrame* bikeFrame, UserClient* client);

    BikeFrame* bikeFrame() const { return bikeFrame_; }
    UserClient* client() const { return client_; }

    // Report codes 300 to 399.
    QString textOfParam(int code) const;

    KZ::status serialize(KZ::serializer& out) const override;
    // Nothing is reset first; an element the program does not know is reported
    // on standard output and skipped.
    KZ::status deserialize(KZ::deserializer& in) override;

    QString operatorFirstName;
    QString operatorLastName;
    QString operatorEmail;
    QString title;
    QString duringSessionNotes;  // read from older files, never written
    QString postSessionNotes;
    QDateTime startTime;

private:
    BikeFrame* bikeFrame_;
    UserClient* client_;
};

}  // namespace quarn
