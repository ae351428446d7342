#pragma once
// The cyclist being fitted (file "info.client" in the client's folder).

#include "core/records/user.h"

#include <QDate>
#include <QString>

namespace quarn {

class UserClient : public User {
public:
    UserClient();

    // The person texts and every member back to its default.
    void clear() override;

    // Age in whole years from the birthday (today from the record context's
    // clock), else the stored age; -1 (logged) when neither is known.
    int age() const;

    static QString genderName(int index);
    static int genderIndex(const QString& name);
    static QString ridingStyleName(int index);
    static int ridingStyleIndex(const QString& name);
    static QString flexibilityName(int index);
    static int flexibilityIndex(const QString& name);

    // Report codes 100 to 124, 70030 and 70040.
    QString textOfParam(int code) const;

    KZ::status serialize(KZ::serializer& out) const override;
    KZ::status deserialize(KZ::deserializer& in) override;

    int gender = 0;
    QDate birthday;  // invalid when not known
    int ridingStyle = 0;
    int flexibility = 0;
    QString goals;
    QString injuries;
    QString training;
    int storedAge = -1;
};

}  // namespace quarn
