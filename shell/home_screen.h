#pragma once
// The home browser: finds a client, one of the client's bike frames and one of
// the frame's sessions, creates new ones, and makes a session the active one.
// Every client under the data root is read when the screen is built (and the
// writes a killed run left unfinished there removed in the same walk), while the
// start-up screen counts them. A client, frame or session whose file does not
// read whole keeps its place in its column as a damaged row, which opens nothing.

#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class QAbstractButton;
class QGridLayout;
class QLabel;
class QLineEdit;
class QScrollArea;

namespace KZ {
class serializable_base;
}

namespace quarn {

class BikeFrame;
class ButtonSelectionWidget;
class ClientColumn;
class LoginScreen;
class Session;
class UserClient;

class HomeScreen : public QWidget {
    Q_OBJECT

public:
    // Reports the loading to `startUpScreen` (none in tests) and loads every
    // client before it returns.
    HomeScreen(LoginScreen* startUpScreen, QWidget* parent = nullptr);
    ~HomeScreen() override;

    void loadClients();
    void loadBikeFrames(UserClient* client);
    void loadSessions(UserClient* client, BikeFrame* bikeFrame);

    // Every client record read, in reading order (also the unreadable ones).
    const std::vector<UserClient*>& clientList() const { return clients; }

    ClientColumn* clientColumn() const { return clientRows; }
    ButtonSelectionWidget* bikeFrameColumn() const { return bikeFrameButtons; }
    ButtonSelectionWidget* sessionColumn() const { return sessionButtons; }
    QLineEdit* searchField() const { return searchBox; }
    // What the bike frame and session areas show now.
    QWidget* bikeFrameAreaWidget() const;
    QWidget* sessionAreaWidget() const;

    UserClient* selectedClient() const { return client; }
    BikeFrame* selectedBikeFrame() const { return bikeFrame; }
    Session* selectedSession() const { return session; }

signals:
    void sigClientsLoaded(int clientsLoaded);
    void sigClientsLoadingComplete(int clientsLoaded);
    // GlobalData's active session has just been set.
    void sigActiveSessionAvailable();

public slots:
    // A record a create dialog made; the screen keeps it from now on.
    void slotClientCreated(UserClient* newClient);
    void slotBikeFrameCreated(BikeFrame* newBikeFrame);
    void slotSessionCreated(Session* newSession);

private slots:
    void slotClientSelected(UserClient* chosen);
    void slotBikeFrameSelected(QAbstractButton* button);
    void slotSessionSelected(QAbstractButton* button);
    void slotCreateNewClient();
    void slotCreateNewBikeFrame();
    void slotCreateNewSession();
    void slotSearchClicked();

private:
    void buildScreen();
    ButtonSelectionWidget* makeSessionColumn();
    void makeActive(Session* chosen);
    template <class Record>
    Record* keep(std::unique_ptr<Record> record);

    QLabel* clientHeader;
    QLabel* bikeFrameHeader;
    QLabel* sessionHeader;
    QLabel* clientPlaceholder;
    QLabel* sessionPlaceholder;
    QLineEdit* searchBox;
    ClientColumn* clientRows;
    ButtonSelectionWidget* bikeFrameButtons;
    ButtonSelectionWidget* sessionButtons;
    QScrollArea* clientArea;
    QScrollArea* bikeFrameArea;
    QScrollArea* sessionArea;
    QGridLayout* gridLayout;
    UserClient* client = nullptr;    // the selected client, not owned
    BikeFrame* bikeFrame = nullptr;  // the selected bike frame, not owned
    Session* session = nullptr;      // the selected session, not owned
    std::vector<UserClient*> clients;
    // Every record read here. The screen lives as long as the main window, and the
    // buttons, the active session and its pages point at these records.
    std::vector<std::unique_ptr<KZ::serializable_base>> records;
};

}  // namespace quarn
