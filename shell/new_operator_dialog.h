#pragma once
// Creates an operator login (from the login dialog) or edits one (from the
// profile screen). A new login needs the administrator's password.

#include <QDialog>
#include <QString>

#include <memory>
#include <vector>

class QGridLayout;
class QLineEdit;

namespace quarn {

class UserOperator;

class NewOperatorDialog : public QDialog {
    Q_OBJECT

public:
    // Create mode when `editedOperator` is null. `operators` is copied for the
    // duplicate check and the administrator lookup.
    NewOperatorDialog(const std::vector<UserOperator*>& operators, UserOperator* editedOperator,
                      QWidget* parent = nullptr);
    ~NewOperatorDialog() override;

    // True when an operator of the list has this login name, in any letter case.
    bool operatorExists(const QString& loginName) const;

signals:
    // After the operator's file was written. A created operator passes to the
    // receiver, which keeps it.
    void sigOperatorCreated(UserOperator* newOperator);

private slots:
    void slotSaveClicked();
    void slotCancelClicked();

private:
    QLineEdit* addRow(const QString& label, const QString& objectName, bool password);
    void tell(const QString& title, const QString& text);
    // The login name is free for this operator; tells the fitter why not otherwise.
    bool loginNameAllowed(const QString& loginName);
    // Create mode: a new record with the password and the default profile's
    // settings, to be written to the first free operator file. Null on failure.
    std::unique_ptr<UserOperator> makeOperator();

    QGridLayout* gridLayout;
    int nextRow = 0;
    UserOperator* editedOperator;
    QString loginNameAtOpening;
    bool createMode;
    QLineEdit* firstNameField;
    QLineEdit* lastNameField;
    QLineEdit* suffixField;
    QLineEdit* emailField;
    QLineEdit* phoneField;
    QLineEdit* oldPasswordField = nullptr;
    QLineEdit* newPasswordField;
    QLineEdit* confirmPasswordField;
    QLineEdit* adminPasswordField = nullptr;
    std::vector<UserOperator*> operators;
};

}  // namespace quarn
