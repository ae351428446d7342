/*
 * Implements the client's selection button and the static text and ordering helpers that the
 * client list shares, so a list row and a button show and sort a client alike. Each instance
 * method forwards to its static helper with the client it points to. The Edit button opens the
 * client dialog on that record and clicks the button after an accepted edit.
 */
#include "shell/client_button.h"

#include "core/records/user_client.h"
#include "shell/new_client_dialog.h"

#include <QLocale>

namespace quarn {

UserClientButton::UserClientButton(UserClient* client, bool showEditButton, QWidget* parent)
    : RecordButton(showEditButton, QSize(200, 85), parent), client(client) {}

bool UserClientButton::isEqualTo(const SortableButton* other) const {
    const auto* that = dynamic_cast<const UserClientButton*>(other);
    return that && client->firstName == that->client->firstName && client->lastName == that->client->lastName &&
           client->age() == that->client->age();
}

bool UserClientButton::isLessThan(const SortableButton* other) const {
    const auto* that = dynamic_cast<const UserClientButton*>(other);
    // Against a button of another kind this is never less, so in a column it goes after such a
    // button.
    return that && sortsBefore(*client, *that->client);
}

bool UserClientButton::sortsBefore(const UserClient& a, const UserClient& b) {
    if (const int order = localeOrder(a.lastName, b.lastName)) return order < 0;
    if (const int order = localeOrder(a.firstName, b.firstName)) return order < 0;
    // Equal names fall to age, the smaller first: a client aged 30 sorts before one aged 45.
    return a.age() < b.age();
}

QString UserClientButton::mainText() const {
    return mainTextOf(*client);
}

QString UserClientButton::bottomLeftText() const {
    return ageTextOf(*client);
}

QString UserClientButton::bottomRightText() const {
    return birthdayTextOf(*client);
}

QString UserClientButton::mainTextOf(const UserClient& client) {
    return client.lastName + QStringLiteral(", ") + client.firstName;
}

QString UserClientButton::ageTextOf(const UserClient& client) {
    return tr("Age: ") + QString::number(client.age());
}

QString UserClientButton::birthdayTextOf(const UserClient& client) {
    // An invalid birthday gives an empty string, so that corner of the button stays blank.
    return client.birthday.isValid() ? QLocale::system().toString(client.birthday, QLocale::ShortFormat) : QString();
}

void UserClientButton::slotEditButtonClicked() {
    NewClientDialog dialog({}, client, window());
    if (dialog.exec() == QDialog::Accepted) click();
}

}  // namespace quarn
