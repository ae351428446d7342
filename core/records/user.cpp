#include "core/records/user.h"

namespace quarn {

void User::clear() {
    firstName.clear();
    lastName.clear();
    suffix.clear();
    email.clear();
    phone.clear();
}

}  // namespace quarn
