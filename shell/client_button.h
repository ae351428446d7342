#pragma once
// The selection button of a client: "Last, First", the age and the birthday;
// ordered by last name, first name, then age (the younger first).

#include "shell/sortable_button.h"

namespace quarn {

class UserClient;

class UserClientButton : public RecordButton {
    Q_OBJECT

public:
    UserClientButton(UserClient* client, bool showEditButton, QWidget* parent = nullptr);

    UserClient* record() const { return client; }

    bool isEqualTo(const SortableButton* other) const override;
    bool isLessThan(const SortableButton* other) const override;

    QString mainText() const override;
    QString bottomLeftText() const override;
    QString bottomRightText() const override;

    // What a client's button shows and where it sorts, for a client's row in a
    // list too: "Last, First", "Age: n", the birthday (empty when not known),
    // and last name, first name, then age (the younger first).
    static QString mainTextOf(const UserClient& client);
    static QString ageTextOf(const UserClient& client);
    static QString birthdayTextOf(const UserClient& client);
    static bool sortsBefore(const UserClient& a, const UserClient& b);

private slots:
    // Edits the client; an accepted edit clicks the button, which reloads its frames.
    void slotEditButtonClicked() override;

private:
    UserClient* client;  // not owned
};

}  // namespace quarn
