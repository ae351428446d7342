#pragma once
// A person the program stores: the base of the client and the operator. The
// e-mail is the person's key: it names a client's folder and is an operator's
// login name.

#include "foundation/serializable.h"

#include <QString>

namespace quarn {

class FieldWriter;
class RecordTokens;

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

protected:
    // Writes the five person texts, in the order every person record keeps them.
    void writePersonTexts(FieldWriter& w) const;
    // Takes a value token that names one of the five person texts; false for any
    // other token.
    bool readPersonText(const RecordTokens& t);
};

}  // namespace quarn
