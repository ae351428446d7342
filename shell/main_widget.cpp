/*
 * Builds the main window's seven tabs and drives them through the program's life. slotStart shows
 * the window after the login, and slotActiveSessionAvailable switches the session tab to its pages
 * and names the session in the caption tab. Capture signals lock the tabs or free them again.
 * GlobalData reaches the window through two signals answered by closeActiveSession and
 * unsavedActivities. Closing runs writeOperatorFile, closeActiveSession, the device steps shown in
 * ShutdownProgress and then programExit, and the shuttingDown flag lets any later close pass
 * straight through.
 */
#include "shell/main_widget.h"

#include "core/app/display_profile.h"
#include "core/app/global_data.h"
#include "core/records/bike_frame.h"
#include "core/records/session.h"
#include "core/records/user_client.h"
#include "core/records/user_operator.h"
#include "platform/gui/message_box.h"
#include "shell/active_session_widget.h"
#include "shell/diagnostics/diagnostic_screen.h"
#include "shell/gondrel_screen.h"
#include "shell/home_screen.h"
#include "shell/login_screen.h"
#include "shell/main_tab_bar.h"
#include "shell/main_tab_widget.h"
#include "shell/profile_screen.h"
#include "shell/unsaved_data_question.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>

namespace quarn {
namespace {

// The tool tip of every locked tab, translated through tr() where it is used.
const char* const lockedToolTip = "Please stop the active operation before changing tabs";

QString lowResolutionText() {
    return QStringLiteral("Resolution is too low, ( 1280x720 required ).") + QString(38, QLatin1Char(' ')) +
           QStringLiteral("Please change the resolution.  You may need to") + QString(37, QLatin1Char(' ')) +
           QStringLiteral("connect to an external monitor and choose") + QString(37, QLatin1Char(' ')) +
           QStringLiteral("\"extend\" rather than \"duplicate\" in order to get") + QString(36, QLatin1Char(' ')) +
           QStringLiteral("a high enough resolution.");
}

// Reads as "First Last on a year make model (class) ". A missing client or frame leaves its part
// out, so the caption may begin with " on a ".
QString sessionCaption(const Session& session) {
    const UserClient* client = session.client();
    const BikeFrame* frame = session.bikeFrame();
    QString caption;
    if (client) caption += client->firstName + QLatin1Char(' ') + client->lastName;
    caption += QStringLiteral(" on a ");
    if (frame) {
        caption += QString::number(frame->year()) + QLatin1Char(' ') + frame->make() + QLatin1Char(' ') +
                   frame->model() + QLatin1Char(' ') + QLatin1Char('(') + BikeFrame::className(frame->frameClass()) +
                   QLatin1Char(')');
    }
    return caption + QLatin1Char(' ');
}

// Calling an empty std::function throws bad_function_call, so each shutdown step is tested before
// it runs.
void run(const std::function<void()>& step) {
    if (step) step();
}

}  // namespace

// The top-level window that shows how far the shutdown has come.
class MainWidget::ShutdownProgress {
public:
    // The window has no parent, so it is a top-level window of its own, owned by the unique_ptr.
    // processEvents paints it at once, because the shutdown blocks the event loop.
    ShutdownProgress() : window(new QWidget) {
        window->setObjectName(QStringLiteral("progressWindow"));
        window->setFixedSize(500, 100);
        window->setWindowTitle(QApplication::translate("MainWidget", "Please wait for Quarn to properly shutdown"));
        auto* layout = new QGridLayout(window.get());
        label = new QLabel(window.get());
        bar = new QProgressBar(window.get());
        label->setFont(DisplayProfile::instance()->fontNormal);
        bar->setFont(DisplayProfile::instance()->fontNormal);
        layout->addWidget(label, 0, 0, 1, 5);
        layout->addWidget(bar, 1, 0, 1, 5);
        window->show();
        QApplication::processEvents();
    }

    // Each step handles pending events so that the new text and value are painted before the
    // blocking device call that follows.
    void step(const QString& text, int value) {
        label->setText(text);
        bar->setValue(value);
        QApplication::processEvents();
    }

private:
    std::unique_ptr<QWidget> window;
    QLabel* label;
    QProgressBar* bar;
};

MainWidget::MainWidget(LoginScreen* startUpScreen, const ShellPageMakers& makers, QWidget* parent)
    : QWidget(parent), programExit([](int exitCode) { QCoreApplication::exit(exitCode); }) {
    // The home screen starts without a parent. addTab below reparents it to the tab widget.
    homePage = new HomeScreen(startUpScreen, nullptr);

    activeSessionPage = new ActiveSessionWidget(makers.activities, this);
    auto* noSessionPage = new QWidget(this);
    noSessionLabel =
        new QLabel(tr("No session selected. Please select a session from the client selection screen."), noSessionPage);
    noSessionLabel->setFont(DisplayProfile::instance()->boldFontLarge);
    auto* noSessionLayout = new QGridLayout(noSessionPage);
    noSessionLayout->addWidget(noSessionLabel, 0, 0, 10, 10, Qt::AlignCenter);
    // Index 0 is the no-session page and index 1 the active session. slotActiveSessionAvailable
    // and closeActiveSession switch between the two.
    pageStack = new QStackedWidget(this);
    pageStack->addWidget(noSessionPage);
    pageStack->addWidget(activeSessionPage);
    pageStack->setCurrentIndex(0);

    diagnosticsPage = new DiagnosticScreen(this);
    profilePage = new ProfileScreen(makers.groupEditor, this);
    gondrelPage = new GondrelScreen(this);
    freeMeasurePage = makers.freeMeasure(this);
    captionPage = new QWidget(this);

    tabs = new MainTabWidget(this);
    tabs->setTabShape(QTabWidget::Rounded);
    // The order of these addTab calls fixes the tab indices. The caption page must be third, at
    // MainTabBar::captionTab, and the bar's icon families follow this same order.
    tabs->addTab(homePage, QIcon(QStringLiteral(":/Icons/Client-Select-Dark.png")), QString());
    tabs->addTab(pageStack, QString());
    tabs->addTab(captionPage, QString());
    tabs->addTab(gondrelPage, QString());
    tabs->addTab(freeMeasurePage, QString());
    tabs->addTab(diagnosticsPage, QString());
    tabs->addTab(profilePage, QString());
    // The tabs show pictures only: screen readers read their names.
    for (int index = 0; index < tabs->count(); ++index) {
        // The caption page has no name in enabledToolTip, so the loop leaves its accessible name
        // unset.
        const QString name = enabledToolTip(tabs->widget(index));
        if (!name.isEmpty()) tabs->tabBar()->setAccessibleTabName(index, name);
    }
    // The caption tab reads its session's caption; until then it says there is none.
    tabs->tabBar()->setAccessibleTabName(MainTabBar::captionTab, tr("No session selected"));

    mainLayout = new QGridLayout(this);
    mainLayout->setContentsMargins(0, 0, 0, 0);  // the tab pages reach the window's edges
    mainLayout->addWidget(tabs, 0, 0, 1, 10);

    // Connecting this signal is what enables the login dialog, through LoginScreen::connectNotify.
    // Because of that, the login cannot succeed before this window listens. With a null start-up
    // screen no connection is made.
    if (startUpScreen) connect(startUpScreen, &LoginScreen::sigStartMainWidget, this, &MainWidget::slotStart);
    // The window switches pages before the session tabs are built.
    connect(homePage, &HomeScreen::sigActiveSessionAvailable, this, &MainWidget::slotActiveSessionAvailable);
    // Qt calls slots in the order they were connected, which is what puts the page switch before
    // this slot.
    connect(homePage, &HomeScreen::sigActiveSessionAvailable, activeSessionPage,
            &ActiveSessionWidget::slotActiveSessionAvailable);
    connect(activeSessionPage, &ActiveSessionWidget::signalDisableNonSessionTabs, this,
            &MainWidget::slotDisableNonSessionTabs);
    connect(activeSessionPage, &ActiveSessionWidget::signalEnableNonSessionTabs, this, &MainWidget::slotEnableTabs);
    connect(freeMeasurePage, &ActivityCapturePage::signalCaptureActive, this,
            &MainWidget::slotDisableNonFreeMeasureTabs);
    // slotEnableTabs is shared with the session's enable signal. It frees every tab, whichever
    // lock set them.
    connect(freeMeasurePage, &ActivityCapturePage::signalCaptureInactive, this, &MainWidget::slotEnableTabs);
    connect(profilePage, &ProfileScreen::signalProfileChanged, activeSessionPage,
            &ActiveSessionWidget::signalProfileChanged);
    // Whatever replaces or changes a record of the active session asks this
    // window to close the session first.
    connect(GlobalData::instance(), &GlobalData::sigCloseActiveSession, this,
            [this](bool& kept) { kept = !closeActiveSession(); });
    // Both GlobalData signals get their answer back through a reference argument that the lambda
    // fills. kept becomes true when the operator refuses to close the session.
    connect(GlobalData::instance(), &GlobalData::sigUnsavedActivities, this,
            [this](QStringList& titles) { titles = unsavedActivities(); });

    // Sets every tab's tool tip and keeps the caption tab disabled from the start.
    slotEnableTabs();
}

MainWidget::~MainWidget() = default;

void MainWidget::setShutdownDevices(ShutdownDevices shutdownDevices) {
    devices = std::move(shutdownDevices);
}

void MainWidget::setProgramExit(std::function<void(int exitCode)> exit) {
    programExit = std::move(exit);
}

void MainWidget::slotStart() {
    const UserOperator* op = GlobalData::instance()->currentOperator;
    if (!op) {
        // The title needs the operator's names; the login always sets one first.
        qDebug() << "Fatal Error: Main window was told to start without an active Operator!";
        return;
    }
    profilePage->slotReloadProfile();
    setWindowTitle(op->firstName + QLatin1Char(' ') + op->lastName);

    const int displayClass = DisplayProfile::instance()->displayClass();
    // Display class 0 is refused. close() runs closeEvent, so the refusal goes through the whole
    // shutdown and ends the program.
    if (displayClass == 0) {
        qDebug() << "FATAL ERROR: Resolution is too low, can't run this application. Exiting";
        platform::showPlainMessage(lowResolutionText());
        close();
        return;
    }
    // Display classes 1 and 2 get a 1200-pixel minimum width, and higher classes get 1300.
    setMinimumWidth(displayClass <= 2 ? 1200 : 1300);
    setMinimumHeight(700);
    showMaximized();
}

void MainWidget::slotActiveSessionAvailable() {
    const Session* session = GlobalData::instance()->activeSession;
    if (!session) {
        qDebug() << "MainWidget::slotActiveSessionAvailable"
                 << " called without an active session";
        return;
    }
    // Both steps are needed: the stack shows the session's pages, and current index 1 brings the
    // session tab to the front.
    pageStack->setCurrentIndex(1);
    tabs->setCurrentIndex(1);
    tabs->setTabText(MainTabBar::captionTab, sessionCaption(*session));
    // Clearing the name drops the "No session selected" set in the constructor.
    tabs->tabBar()->setAccessibleTabName(MainTabBar::captionTab, QString());
}

// Maps each page to the name used both as its tool tip and as its accessible name. The caption
// page and any other widget get an empty string.
QString MainWidget::enabledToolTip(const QWidget* page) const {
    if (page == homePage) return tr("Home Screen");
    if (page == pageStack) return tr("Active Session");
    if (page == gondrelPage) return tr("Gondrel");
    if (page == freeMeasurePage) return tr("Free Measure");
    if (page == diagnosticsPage) return tr("Diagnostics");
    if (page == profilePage) return tr("Profile");
    return QString();
}

void MainWidget::slotDisableNonSessionTabs() {
    lockTabsExcept(pageStack);
}

void MainWidget::slotDisableNonFreeMeasureTabs() {
    lockTabsExcept(freeMeasurePage);
}

// The kept page stays enabled with its tool tip unchanged. Every other tab, the caption tab
// included, gets the locked tip and is disabled.
void MainWidget::lockTabsExcept(const QWidget* page) {
    for (int index = 0; index < tabs->count(); ++index) {
        if (tabs->widget(index) == page) continue;
        tabs->setTabToolTip(index, tr(lockedToolTip));
        tabs->setTabEnabled(index, false);
    }
}

void MainWidget::slotEnableTabs() {
    for (int index = 0; index < tabs->count(); ++index) {
        QWidget* page = tabs->widget(index);
        tabs->setTabToolTip(index, enabledToolTip(page));
        tabs->setTabEnabled(index, page != captionPage);  // the caption tab only names the session
    }
}

QStringList MainWidget::unsavedActivities() const {
    QStringList titles;
    // The session widget fills the list passed to it by reference.
    activeSessionPage->unsavedActivities(titles);
    return titles;
}

bool MainWidget::closeActiveSession() {
    const QStringList titles = unsavedActivities();
    // When no page holds unsaved changes, nothing is asked and the session closes at once.
    if (!titles.isEmpty() && !askDiscardUnsavedData(this, titles)) return false;
    activeSessionPage->removeSession();
    pageStack->setCurrentIndex(0);
    // Cleared last, after the session pages have let it go and the empty page is showing.
    GlobalData::instance()->activeSession = nullptr;
    return true;
}

void MainWidget::writeOperatorFile() const {
    const UserOperator* op = GlobalData::instance()->currentOperator;
    // With no current operator there is no file to write.
    if (!op) return;
    const KZ::status written = op->write_file();
    if (!written.is_okay()) {
        // The close goes on: the operator's settings are lost, the program is not held up.
        qDebug() << "MainWidget::closeEvent"
                 << "Failed to write the operator file" << QString::fromStdString(op->file_name()) << "with status"
                 << QString::number(written.value(), 16);
    }
}

void MainWidget::closeEvent(QCloseEvent* event) {
    // A close that arrives once the shutdown has begun is accepted without repeating it.
    if (shuttingDown) {
        event->accept();
        return;
    }
    // This handler runs inside the capture's loop: the capture must come back,
    // and its page keep what it captured, before the unsaved-data question.
    const bool sessionCaptures = activeSessionPage->captureRunning();
    if (sessionCaptures || freeMeasurePage->captureRunning()) {
        qDebug() << "MainWidget::closeEvent"
                 << "stopping the running capture; the close follows once it has returned";
        if (sessionCaptures) activeSessionPage->stopCaptures();
        if (freeMeasurePage->captureRunning()) freeMeasurePage->stopCapture();
        event->ignore();
        // A zero-delay single shot retries the close from the event loop once the capture's loop
        // has returned. Each retry checks again, so the close repeats until no capture runs.
        QTimer::singleShot(0, this, [this] { close(); });
        return;
    }
    // The operator file is written before the session question. It is therefore saved even when
    // the operator then keeps the session and the close is refused.
    writeOperatorFile();
    qDebug() << "MainWidget::closeEvent";
    if (!closeActiveSession()) {
        event->ignore();
        return;
    }
    // Set before the steps because ShutdownProgress processes events, and a close delivered then
    // must not start a second shutdown.
    shuttingDown = true;
    runShutdownSteps();
    QWidget::closeEvent(event);
    event->accept();
    // The code is 0 whatever the device steps did.
    programExit(0);
}

void MainWidget::runShutdownSteps() {
    // The steps run in the order of ShutdownDevices. The bar shows 0, 33, 66 and 100 as each one
    // begins.
    shutdownProgress = std::make_unique<ShutdownProgress>();
    ShutdownProgress& progress = *shutdownProgress;
    progress.step(tr("Putting Kro in standby  ..."), 0);
    run(devices.trackerToStandby);
    progress.step(tr("Turning off webcam"), 33);
    run(devices.releaseOpenCameras);
    QApplication::processEvents();
    progress.step(tr("Closing USB connection to camera ..."), 66);
    run(devices.closeTracker);
    progress.step(tr("Finishing Close"), 100);
}

// Resizing is left entirely to the layout; this override does nothing.
void MainWidget::resizeEvent(QResizeEvent*) {}

}  // namespace quarn
