#pragma once
// The login box of the start-up screen: reads every operator file, makes the
// administrator set a password on the first run, and checks the login.
//
// The operator records read or created here live until the process ends;
// GlobalData's current operator points at one of them after a login.

#include <QDialog>
#include <QString>

#include <functional>
#include <vector>

class QComboBox;
class QDialogButtonBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quarn {

class UserOperator;

// Ends the program at once with the exit code. Tests install a replacement that
// records the code instead; an empty function restores the real end.
void endProgram(int exitCode);
void setProgramEnd(std::function<void(int exitCode)> end);

class LoginDialog : public QDialog {
    Q_OBJECT

public:
    explicit LoginDialog(QWidget* parent = nullptr);
    ~LoginDialog() override;

    // Reads every operator file of the application-data folder into the list and
    // the user box, asks for the administrator's first password when it has none,
    // then emits sigOperatorsLoaded(). Ends the program when that question is
    // cancelled. A file that does not read whole is named in a message and left
    // out, and while the administrator's is one of them nobody is asked for a
    // first password.
    void loadOperators();

    // The loaded operator whose login name equals `loginName` exactly, or null.
    UserOperator* findOperator(const QString& loginName) const;

    const std::vector<UserOperator*>& operatorList() const { return operators; }

signals:
    void sigSuccessfulLogin();
    void sigFailedLogin();
    void sigOperatorsLoaded();

private slots:
    void slotLoginClicked();
    void slotCancelClicked();
    void slotCreateNewLoginClicked();
    void slotNewOperatorCreated(UserOperator* newOperator);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Asks until the administrator has a password; false when the question was cancelled.
    bool askAdministratorPassword(UserOperator& administrator);
    void addOperator(UserOperator* op);
    void updateLoginButton();

    QLabel* userLabel;
    QComboBox* userBox;
    QLabel* passwordLabel;
    QLineEdit* passwordField;
    QDialogButtonBox* buttonBox;
    QPushButton* loginButton;
    QPushButton* exitButton;
    QPushButton* createButton;
    std::vector<UserOperator*> operators;  // never freed: GlobalData may point at any of them
};

}  // namespace quarn
