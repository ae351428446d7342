#pragma once
// A person the program stores: the base of the client and the operator. The
// e-mail is the person's key: it names a client's folder and is an operator's
// login name.

#include "foundation/serializable.h"

#include <QString>

namespace quarn {

class User : public KZ::serializable_base {
public:
    explicit User(const char* rootTag) : KZ::serializable_base(rootTag) {}

    // Empties the five person texts.
    virtual void clear();

    QString firstName;
    QString lastName;
    QString suffix;
    QString email;
    QString phone;
};

}  // namespace quarn
