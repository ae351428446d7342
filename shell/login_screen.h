#pragma once
// The start-up screen: the brand picture, a status line, a progress line and the
// installed version. It follows the start-up (operators, clients, the tracker)
// and hosts the login dialog, shown once the tracker has answered.
//
// Until the login succeeds, leaving this screen (Escape, closing it) ends the
// program, since no other window is up yet.

#include <QDialog>
#include <QElapsedTimer>

class QCloseEvent;
class QLabel;
class QMetaMethod;

namespace quarn {

class LoginDialog;

class LoginScreen : public QDialog {
    Q_OBJECT

public:
    // Builds the screen and its login dialog, which reads the operators (and may
    // ask for the administrator's first password) before this returns.
    explicit LoginScreen(QWidget* parent = nullptr);
    ~LoginScreen() override;

    // Shows the screen, lets it paint and pauses one second, the start-up's
    // step before the main window is built.
    void showForStartUp();

    LoginDialog* loginDialog() const { return login; }

signals:
    void sigStartMainWidget();
    void sigOpenTrackerConnection();

public slots:
    void slotSuccessfulLogin();
    void slotFailedLogin();
    void slotOperatorsLoaded();
    void slotClientsLoaded(int clientsLoaded);
    void slotClientsLoadingComplete(int clientsLoaded);
    void slotTrackerConnected(bool connected, int channel);

protected:
    // The login dialog takes input only once the main window listens for the login.
    void connectNotify(const QMetaMethod& signal) override;
    void reject() override;

private:
    void placeOnScreen();
    QString trackerText(bool connected) const;
    void showProgress(const QString& text);

    QLabel* picture;
    QLabel* statusLine;
    QLabel* progressLine;
    QLabel* versionLabel;
    LoginDialog* login;
    bool loggedIn = false;
    // When the client count was last painted, and when events were last handled
    // while counting.
    QElapsedTimer countPainted;
    QElapsedTimer countEventsHandled;
    static constexpr int countRepaintMs = 50;
    static constexpr int countEventsMs = 10;
};

}  // namespace quarn
