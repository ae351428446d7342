/*
 * Writes and reads the five person texts that the client and operator records share, so both keep
 * the same element names and order.
 */
#include "core/records/user.h"

#include "core/records/record_io.h"

namespace quarn {

void User::clear() {
    firstName.clear();
    lastName.clear();
    suffix.clear();
    email.clear();
    phone.clear();
}

void User::writePersonTexts(FieldWriter& w) const {
    w.text("lastname", lastName);
    w.text("firstname", firstName);
    w.text("suffix", suffix);
    w.text("phone", phone);
    w.text("e-mail", email);
}

bool User::readPersonText(const RecordTokens& t) {
    // The token's kind is not checked here; callers pass only value tokens.
    QString* target = nullptr;
    if (t.is("firstname")) {
        target = &firstName;
    } else if (t.is("lastname")) {
        target = &lastName;
    } else if (t.is("suffix")) {
        target = &suffix;
    } else if (t.is("e-mail")) {
        target = &email;
    } else if (t.is("phone")) {
        target = &phone;
    } else {
        return false;
    }
    *target = t.text();
    return true;
}

}  // namespace quarn
