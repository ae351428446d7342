#pragma once
// Creates a client (its folder under the data root, named by the e-mail, and
// "info.client" in it) or edits one, moving its folder when the e-mail changes.

#include <QDialog>

#include <vector>

class QComboBox;
class QDateEdit;
class QGridLayout;
class QLineEdit;

namespace quarn {

class UserClient;

class NewClientDialog : public QDialog {
    Q_OBJECT

public:
    // Create mode when `client` is null, else edit mode for that client. The
    // list of known clients is not used. The dialog never frees a record.
    NewClientDialog(const std::vector<UserClient*>& clients, UserClient* client, QWidget* parent = nullptr);

signals:
    // A new client was written; it belongs to the receiver from now on.
    void sigClientCreated(UserClient* client);

private slots:
    void slotSaveClicked();
    void slotCancelClicked();

private:
    bool clientExists() const;
    QString clientDirectory() const;
    void copyFieldsInto(UserClient& record) const;
    bool createClient(const QString& folder);
    bool editClient(const QString& folder);

    UserClient* client;
    QGridLayout* layout;
    QLineEdit* firstNameField;
    QLineEdit* lastNameField;
    QLineEdit* suffixField;
    QLineEdit* emailField;
    QLineEdit* phoneField;
    QDateEdit* birthdayField;
    QComboBox* sexBox;
    // A stored client without a birthday keeps that (and its stored age) unless
    // the operator touches the date.
    bool birthdayEdited = false;
};

}  // namespace quarn
