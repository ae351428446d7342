#pragma once
// The process-wide state every part of the program reaches: the signed-in
// operator, the active session, the folders, the probe beeps and the report
// codes below 100.

#include "core/app/beep_limiter.h"
#include "tracker/tracker_quarn.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace quarn {

class UserOperator;
class Session;

namespace platform {
class CrashHandler;
}

class GlobalData : public QObject {
    Q_OBJECT

public:
    // The one GlobalData, created on the first call; never freed.
    static GlobalData* instance();
    ~GlobalData() override;

    // The text of report codes 0 to 99: 0 empty, 10 the version, 11 and 12 the
    // data root, 15 the application-data folder, 16 the report resources folder.
    QString textOfParam(int code) const;
    static QString textToHtml(const QString& text);
    // The version the install step recorded; empty when none is.
    static QString currentVersion();
    QString defaultAssessmentPath() const;
    // The root of all client folders, with a trailing "/".
    static QString dataRootFolder();

    // Probe feedback: a high or a low beep, each at most once per 240 ms.
    void beepHigh();
    void beepLow();

    // Closes the active session before a record it uses is replaced or changed:
    // the window that shows the session answers sigCloseActiveSession, asking
    // about unsaved work first. False when the operator keeps the session.
    // Without such a window no page holds unsaved work: the session is dropped.
    bool closeActiveSession();
    // The titles of the active session's pages that hold unsaved work, as the
    // window that shows the session answers sigUnsavedActivities; empty without
    // such a window.
    QStringList unsavedActivities();

    UserOperator* currentOperator = nullptr;  // not owned
    Session* activeSession = nullptr;         // not owned
    tracker_Quarn tracker;                    // not connected until the start-up screen asks
    QString commonAppDataFolder;
    QString appDataFolder;  // with trailing "/"
    QString reportTemplatesFolder;
    QString reportResourcesFolder;
    int videoFrameRate = 18;

signals:
    void sigTrackerConnected(bool connected, int channel);
    // Connected directly by the window that shows the active session: it
    // closes the session, or sets `kept` when the operator keeps it.
    void sigCloseActiveSession(bool& kept);
    // Connected directly by the window that shows the active session: it fills
    // `titles`.
    void sigUnsavedActivities(QStringList& titles);

public slots:
    // Closes and reopens the tracker and answers with sigTrackerConnected.
    void slotOpenTrackerConnection();

private:
    GlobalData();
    // Hands the records and the tracker library what they need of the process.
    void wireLibraries();
    void setUpCrashHandler();

    std::unique_ptr<platform::CrashHandler> crashHandler;
    BeepLimiter highBeep{750};
    BeepLimiter lowBeep{300};
};

}  // namespace quarn
