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
    if (!that) return false;
    if (const int order = localeOrder(client->lastName, that->client->lastName)) return order < 0;
    if (const int order = localeOrder(client->firstName, that->client->firstName)) return order < 0;
    return client->age() < that->client->age();
}

QString UserClientButton::mainText() const {
    return client->lastName + QStringLiteral(", ") + client->firstName;
}

QString UserClientButton::bottomLeftText() const {
    return tr("Age: ") + QString::number(client->age());
}

QString UserClientButton::bottomRightText() const {
    return client->birthday.isValid() ? QLocale::system().toString(client->birthday, QLocale::ShortFormat) : QString();
}

void UserClientButton::slotEditButtonClicked() {
    NewClientDialog dialog({}, client, nullptr);
    if (dialog.exec() == QDialog::Accepted) click();
}

}  // namespace quarn
