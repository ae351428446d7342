#include "shell/login_screen.h"

#include "core/app/display_profile.h"
#include "core/app/global_data.h"
#include "foundation/status.h"
#include "platform/clock.h"
#include "platform/gui/message_box.h"
#include "shell/login_dialog.h"
#include "tracker/tracker_quarn.h"

#include <QApplication>
#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QMetaMethod>
#include <QPixmap>
#include <QScreen>
#include <QSpacerItem>

#include <algorithm>
#include <cmath>

namespace quarn {
namespace {

QRect primaryScreenGeometry() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

QLabel* brightLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setForegroundRole(QPalette::BrightText);
    return label;
}

}  // namespace

LoginScreen::LoginScreen(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Quarn Login"));
    auto* layout = new QGridLayout(this);
    setWindowFlags(Qt::FramelessWindowHint);
    setPalette(DisplayProfile::applicationPalette());
    setFont(DisplayProfile::instance()->fontLarge);

    picture = new QLabel(this);
    statusLine = brightLabel(QStringLiteral("statusLine"), tr("Please wait to login"), this);
    statusLine->setAlignment(Qt::AlignCenter);
    progressLine = brightLabel(QStringLiteral("progressLine"), tr("Loading Operator Profiles..."), this);
    progressLine->setAlignment(Qt::AlignCenter);
    versionLabel = brightLabel(QStringLiteral("versionLabel"), tr("Version: ") + GlobalData::currentVersion(), this);
    versionLabel->setAlignment(Qt::AlignRight);
    versionLabel->setFont(DisplayProfile::instance()->boldFontNormal);

    login = new LoginDialog(this);
    // The dialog's place is kept while it is hidden, so showing it later
    // never makes the screen grow.
    QSizePolicy loginPolicy = login->sizePolicy();
    loginPolicy.setRetainSizeWhenHidden(true);
    login->setSizePolicy(loginPolicy);
    login->hide();
    login->setEnabled(false);

    // The side spacers only hold the middle column in; they ask for no height,
    // so the screen keeps its own size and every line of it stays visible.
    const int spacerWidth = static_cast<int>(width() * 0.3);
    layout->addItem(new QSpacerItem(spacerWidth, 0, QSizePolicy::Preferred, QSizePolicy::Expanding), 0, 0, 8, 4);
    layout->addItem(new QSpacerItem(spacerWidth, 0, QSizePolicy::Preferred, QSizePolicy::Expanding), 0, 8, 7, 4);
    layout->addWidget(picture, 1, 5, 2, 1);
    layout->addWidget(login, 4, 4, 1, 3);
    layout->addWidget(statusLine, 6, 4, 1, 3);
    layout->addWidget(progressLine, 7, 4, 1, 3);
    layout->addWidget(versionLabel, 7, 10, 1, 2, Qt::AlignRight);
    placeOnScreen();

    connect(login, &LoginDialog::sigSuccessfulLogin, this, &LoginScreen::slotSuccessfulLogin);
    connect(login, &LoginDialog::sigFailedLogin, this, &LoginScreen::slotFailedLogin);
    connect(login, &LoginDialog::sigOperatorsLoaded, this, &LoginScreen::slotOperatorsLoaded);
    connect(this, &LoginScreen::sigOpenTrackerConnection, GlobalData::instance(),
            &GlobalData::slotOpenTrackerConnection);
    connect(GlobalData::instance(), &GlobalData::sigTrackerConnected, this, &LoginScreen::slotTrackerConnected);

    login->loadOperators();
}

LoginScreen::~LoginScreen() = default;

void LoginScreen::placeOnScreen() {
    const QRect screen = primaryScreenGeometry();
    const double width = screen.width() * 0.65;
    const double height = screen.height() * 0.55;
    const QPixmap brand(QStringLiteral(":/QuarnBrand/Shield.png"));
    if (!brand.isNull()) {
        // The picture takes 30 % of the screen at most, and no more height than
        // the texts and the login dialog leave, so all of them fit.
        const int others = layout()->totalMinimumSize().height();
        const int pictureHeight = std::min(static_cast<int>(std::lround(screen.height() * 0.3)),
                                           static_cast<int>(height) - others - layout()->spacing());
        const QSize bound(static_cast<int>(std::lround(screen.width() * 0.3)), std::max(0, pictureHeight));
        picture->setPixmap(brand.scaled(bound, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    resize(static_cast<int>(width), static_cast<int>(height));
    const int centreX = (screen.left() + screen.right()) / 2;
    const int centreY = (screen.top() + screen.bottom()) / 2;
    move(static_cast<int>(centreX - width / 2), static_cast<int>(centreY - height / 2 - 120));
}

void LoginScreen::showForStartUp() {
    show();
    QApplication::processEvents();
    platform::sleepMs(1000);
}

void LoginScreen::showProgress(const QString& text) {
    progressLine->setText(text);
    update();
}

void LoginScreen::slotOperatorsLoaded() {
    showProgress(tr("Loading Client Profiles ..."));
}

void LoginScreen::slotClientsLoaded(int clientsLoaded) {
    // The count follows every client, but a studio's thousands of clients must not
    // cost a repaint or an event round each: the screen is painted at most every
    // countRepaintMs, and events are handled at most every countEventsMs.
    const QString text = tr("Loading ") + QString::number(clientsLoaded) + tr(" clients");
    if (countPainted.isValid() && !countPainted.hasExpired(countRepaintMs)) {
        progressLine->setUpdatesEnabled(false);
        progressLine->setText(text);
    } else {
        progressLine->setUpdatesEnabled(true);
        showProgress(text);
        countPainted.start();
        countEventsHandled.invalidate();
    }
    if (countEventsHandled.isValid() && !countEventsHandled.hasExpired(countEventsMs)) return;
    QApplication::processEvents();
    countEventsHandled.start();
}

void LoginScreen::slotClientsLoadingComplete(int clientsLoaded) {
    progressLine->setUpdatesEnabled(true);
    showProgress(tr("Finished loading ") + QString::number(clientsLoaded) + tr(" clients"));
    showProgress(tr("Connecting to 3D tracker ..."));
    QApplication::processEvents();
    emit sigOpenTrackerConnection();
}

void LoginScreen::slotTrackerConnected(bool connected, int /*channel: the driver is asked instead*/) {
    statusLine->setText(tr("Login when you're ready."));
    login->show();
    login->setFocus();
    progressLine->setText(trackerText(connected));
}

QString LoginScreen::trackerText(bool connected) const {
    if (!connected) return tr("Check Diagnostics to fix 3D tracker connection");
    tracker_Quarn& tracker = GlobalData::instance()->tracker;
    if (!tracker.isNorvaleActive()) return tr("Connected to Duolith 3D tracker");
    KZ::status result;
    int channel = -1;
    tracker.norvale().get_channel(result, channel);
    qDebug() << "LoginScreen::slotTrackerConnected"
             << "Channel is: " << channel;
    return tr("Connected to Norvale 3D tracker\n Channel: ") + QString::number(channel);
}

void LoginScreen::slotSuccessfulLogin() {
    loggedIn = true;
    emit sigStartMainWidget();
    close();
}

void LoginScreen::slotFailedLogin() {
    platform::showCritical(this, QString(), tr("Login Failed"));
}

void LoginScreen::connectNotify(const QMetaMethod& signal) {
    if (signal == QMetaMethod::fromSignal(&LoginScreen::sigStartMainWidget)) {
        login->setEnabled(true);
        // Focus is refused while disabled, so a dialog already shown takes it now.
        if (login->isVisibleTo(this)) login->setFocus();
    }
    QDialog::connectNotify(signal);
}

void LoginScreen::reject() {
    // Before the login nothing else is on screen, so leaving here leaves the program.
    if (!loggedIn) {
        endProgram(0);
        return;
    }
    QDialog::reject();
}

}  // namespace quarn
