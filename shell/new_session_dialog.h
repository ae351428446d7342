#pragma once
// Creates a fitting session of a bike frame: its folder in the frame's folder,
// named by the session's title, and "info.session" in it. Any active session is
// closed first. There is no edit mode.

#include <QDialog>

class QGridLayout;
class QLabel;
class QLineEdit;

namespace quarn {

class BikeFrame;
class Session;
class UserClient;

class NewSessionDialog : public QDialog {
    Q_OBJECT

public:
    // Neither record is owned or freed.
    NewSessionDialog(BikeFrame* bikeFrame, UserClient* client, QWidget* parent = nullptr);

signals:
    // A new session was written; it belongs to the receiver from now on.
    void sigSessionCreated(Session* session);

public slots:
    void slotSaveClicked();
    void slotCancelClicked();

private:
    bool sessionExists() const;
    QString sessionDirectory() const;

    BikeFrame* bikeFrame;
    UserClient* client;
    QGridLayout* layout;
    QLabel* titleLabel;
    QLineEdit* titleField;
};

}  // namespace quarn
