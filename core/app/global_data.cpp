/*
 * Builds the process-wide singleton. The constructor resolves the application folders and picks
 * the log file. It then gives the record and tracker libraries callbacks that read this object's
 * fields, and installs the crash handler last. Crash outcomes reach the log through crashCallback
 * and the signal-safe writer. Closing the session and asking about unsaved work go out as signals,
 * and the directly connected receiver writes its answer into the reference argument.
 */
#include "core/app/global_data.h"

#include "core/app/app_folders.h"
#include "core/app/log_ring.h"
#include "core/app/message_log.h"
#include "core/records/html_text.h"
#include "core/records/record_context.h"
#include "platform/clock.h"
#include "platform/crash_handler.h"
#include "platform/folders.h"
#include "platform/gui/message_box.h"
#include "platform/installed_version.h"
#include "tracker/tracker_environment.h"

#include <QDebug>

namespace quarn {
namespace {

// Runs inside the fatal-signal handler: fixed buffers and write() only.
bool crashCallback(const char*, const char* dumpId, void*, bool succeeded) {
    // Each write goes to the log's raw descriptor and is dropped when no log file is open; the
    // dump outcome is returned unchanged.
    writeLogLineFromSignalHandler("Debug: Inside crashCallback func\n");
    if (succeeded) {
        writeLogLineFromSignalHandler("Debug: dump guid is: ");
        writeLogLineFromSignalHandler(dumpId);
        writeLogLineFromSignalHandler("\n");
    } else {
        writeLogLineFromSignalHandler("Debug: dump failed\n");
    }
    return succeeded;
}

}  // namespace

GlobalData* GlobalData::instance() {
    // The local static is initialized once, even under concurrent first calls; the object is never
    // deleted, so it outlives every static destructor.
    static GlobalData* data = new GlobalData;
    return data;
}

GlobalData::GlobalData() : QObject(nullptr) {
    const AppFolders folders = appFolders();
    // Without an application-data folder, every folder field stays empty, the log keeps its
    // start-up path and the crash handler gets an empty folder.
    if (folders.appDataFolder.isEmpty()) {
        qDebug() << "Error: CSIDL_COMMON_APPDATA path not found";
    } else {
        commonAppDataFolder = folders.commonAppDataFolder;
        appDataFolder = folders.appDataFolder;
        reportTemplatesFolder = folders.reportTemplatesFolder;
        reportResourcesFolder = folders.reportResourcesFolder;
        // The folder must exist before the ring is chosen, since setLogFilePath creates the log
        // file inside it.
        platform::makePrivateFolder(appDataFolder);
        setLogFilePath(chooseLogFile(appDataFolder));
        qDebug() << "LogPath: " << logFilePath();
        qDebug() << "AppDataPath: " << commonAppDataFolder;
    }

    // Must follow the folder setup, because setUpCrashHandler reads appDataFolder when it runs;
    // the library callbacks, by contrast, read the fields on each call.
    wireLibraries();
    setUpCrashHandler();
}

GlobalData::~GlobalData() = default;

void GlobalData::wireLibraries() {
    RecordContext context;
    context.currentOperator = [this] { return currentOperator; };
    context.activeSession = [this] { return activeSession; };
    context.appDataFolder = [this] { return appDataFolder; };
    context.programTextOfParam = [this](int code) { return textOfParam(code); };
    context.currentDateTime = [] { return platform::currentDateTime(); };
    setRecordContext(std::move(context));

    TrackerEnvironment tracker;
    tracker.podsFolder = [] { return platform::podFolder().toStdString(); };
    tracker.beepHigh = [this] { beepHigh(); };
    tracker.beepLow = [this] { beepLow(); };
    // Shown without a parent and with only an Ok button; the answer is discarded.
    tracker.showMessage = [](const QString& title, const QString& text) {
        platform::askQuestion(nullptr, title, text, QMessageBox::Ok);
    };
    setTrackerEnvironment(std::move(tracker));
}

void GlobalData::setUpCrashHandler() {
    qDebug() << "dumpFileLocation: " << appDataFolder;
    crashHandler = std::make_unique<platform::CrashHandler>(appDataFolder, crashCallback, nullptr);
}

QString GlobalData::textOfParam(int code) const {
    switch (code) {
        case 0:
            return QString();
        case 10:
            return QString::number(QUARN_VERSION_MAJOR) + QLatin1Char('.') + QString::number(QUARN_VERSION_MINOR);
        case 11:
        case 12:
            return dataRootFolder();
        case 15:
            return appDataFolder;
        case 16:
            return reportResourcesFolder;
        default:
            // Code 13, for example, gives this text ending in 13, so an unmapped code shows up in
            // the report instead of vanishing.
            return QStringLiteral("GlobalData::textOfParam Unknown Parameter code: ") + QString::number(code);
    }
}

QString GlobalData::textToHtml(const QString& text) {
    return quarn::textToHtml(text);
}

QString GlobalData::currentVersion() {
    const platform::InstalledVersion installed = platform::installedVersion();
    qDebug() << "Searching for RegKey in: " << installed.location;
    qDebug() << "Current version from registry: " << installed.version;
    return installed.version;
}

QString GlobalData::defaultAssessmentPath() const {
    // appDataFolder ends with "/", so plain concatenation lands inside it.
    return appDataFolder + QStringLiteral("default.assessment");
}

QString GlobalData::dataRootFolder() {
    return platform::dataRootFolder();
}

void GlobalData::beepHigh() {
    highBeep.beep();
}

void GlobalData::beepLow() {
    lowBeep.beep();
}

bool GlobalData::closeActiveSession() {
    // With no receiver connected, kept stays false and the session pointer is dropped; a receiver
    // sets it to keep the session.
    bool kept = false;
    emit sigCloseActiveSession(kept);
    if (kept) return false;
    activeSession = nullptr;
    return true;
}

QStringList GlobalData::unsavedActivities() {
    QStringList titles;
    emit sigUnsavedActivities(titles);
    return titles;
}

void GlobalData::slotOpenTrackerConnection() {
    KZ::status opened;
    tracker.close();
    tracker.open(opened);
    qDebug() << "Global called open...";
    qDebug() << "Open call status isOkay: " << opened.is_okay();
    qDebug() << "Tracker status is okay: " << tracker.activeDriver()->status().is_okay();

    KZ::status asked;
    int channel = -1;
    tracker.norvale().get_channel(asked, channel);
    qDebug() << "Tracker Channel: " << channel;

    bool connected = false;
    int answer = 0;
    // The channel answer is the Norvale channel only; a Duolith connection or a failed open
    // reports 0.
    if (opened.is_okay()) {
        connected = true;
        if (tracker.isNorvaleActive()) {
            qDebug() << "Connected to Norvale";
            tracker.norvale().get_channel(asked, channel);
            qDebug() << "Channel is: " << channel;
            answer = channel;
        } else {
            qDebug() << "Connected to Duolith";  // the front holds only the two drivers
        }
    } else {
        qDebug() << "Error, can't connect to tracker camera";
    }
    emit sigTrackerConnected(connected, answer);
}

}  // namespace quarn
