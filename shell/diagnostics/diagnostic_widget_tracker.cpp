/*
 * Drives the tracker page of the diagnostics screen. The constructor reads the tracker's state
 * once, lays out the controls and starts a one-second timer that checks a live connection while
 * the page is visible. Each connection slot sets statusLabel_, channelLabel_ and statusColor_,
 * then calls setButtonStates so Open and Close follow isConnected(). Reset and Change Channel
 * reuse the close and open slots in that order. paintEvent draws statusColor_ as a radial glow.
 * Slow steps hold a BusyCursor and call refreshNow first, so the waiting text shows before the
 * blocking call starts.
 */
#include "shell/diagnostics/diagnostic_widget_tracker.h"

#include "core/app/display_profile.h"
#include "platform/clock.h"
#include "platform/gui/message_box.h"
#include "tracker/tracker_quarn.h"

#include <QApplication>
#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadialGradient>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <array>
#include <numeric>

namespace quarn {
namespace {

// Pause between the close and the open of a reset, in milliseconds.
constexpr int resetPauseMs = 2000;
// Period of the connection-check timer, in milliseconds.
constexpr int connectionCheckMs = 1000;
// How many of the quietest channels the suggestion lists; it must not exceed the 16 scanned
// levels, since suggestedChannels reads that many sorted entries.
constexpr int suggestedCount = 3;

// The busy cursor for the life of a slow step.
class BusyCursor {
public:
    // Qt keeps override cursors as a stack, so nested BusyCursors restore in reverse order; Change
    // Channel holds one while the close and open slots push their own. Copying is deleted so that
    // no two objects pop the same push.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Formats a status as hex for the logs; for example, a value of 255 gives "0xff".
QString statusWord(KZ::status status) {
    return QStringLiteral("0x") + QString::number(status.value(), 16);
}

}  // namespace

// Every child widget is parented to this page, so Qt deletes it with the page; tracker_ is a
// reference, so the tracker must outlive the page.
DiagWidgetTracker::DiagWidgetTracker(tracker_Quarn& tracker, QWidget* parent)
    : QWidget(parent),
      tracker_(tracker),
      resetButton_(new QPushButton(tr("Reset Connection"), this)),
      closeButton_(new QPushButton(tr("Close Connection"), this)),
      openButton_(new QPushButton(tr("Open Connection"), this)),
      changeChannelButton_(new QPushButton(tr("Change Channel"), this)),
      suggestChannelButton_(new QPushButton(tr("Suggest Channel"), this)),
      suggestionLabel_(new QLabel(tr("Click Suggest"), this)),
      channelSpinBox_(new QSpinBox(this)),
      statusLabel_(new QLabel(this)),
      channelLabel_(new QLabel(this)),
      layout_(new QGridLayout(this)),
      connectionCheck_(new QTimer(this)) {
    suggestionLabel_->setObjectName(QStringLiteral("suggestionLabel"));
    channelSpinBox_->setObjectName(QStringLiteral("channelSpinBox"));
    statusLabel_->setObjectName(QStringLiteral("statusLabel"));
    channelLabel_->setObjectName(QStringLiteral("channelLabel"));
    // Channels are offered as 1 to 16; slotChangeChannel notes how 16 reaches the device.
    channelSpinBox_->setRange(1, 16);

    // Fonts come from the shared display profile; the status label alone gets the large bold font.
    const DisplayProfile* profile = DisplayProfile::instance();
    for (QWidget* w : std::initializer_list<QWidget*>{resetButton_, closeButton_, openButton_, changeChannelButton_,
                                                      suggestChannelButton_, suggestionLabel_, channelLabel_})
        w->setFont(profile->fontMedium);
    statusLabel_->setFont(profile->boldFontLarge);

    // This mirrors the success branch of slotOpenConnectionButtonClicked, except that the status
    // of get_channel is not looked at here, so the label shows channel as get_channel left it,
    // starting from -1.
    if (tracker_.isConnected()) {
        statusColor_ = Qt::darkGreen;
        if (tracker_.isNorvaleActive()) {
            statusLabel_->setText(tr("Norvale Connected"));
            KZ::status result;
            int channel = -1;
            tracker_.norvale().get_channel(result, channel);
            channelLabel_->setText(tr("Channel is: ") + QString::number(channel));
        } else {
            statusLabel_->setText(tr("DLT/7300 Connected"));
        }
    } else {
        statusLabel_->setText(tr("Tracker not Connected"));
        statusColor_ = Qt::red;
    }

    // Buttons sit on the even rows 0 to 8 in columns 0 to 3; the status and channel labels are
    // centred across 18 columns on the rows between them, and the empty widget fills columns 14 to
    // 17 of rows 0 to 7.
    layout_->addWidget(resetButton_, 0, 0, 1, 4);
    layout_->addWidget(closeButton_, 2, 0, 1, 4);
    layout_->addWidget(openButton_, 4, 0, 1, 4);
    layout_->addWidget(suggestChannelButton_, 6, 0, 1, 3);
    layout_->addWidget(suggestionLabel_, 6, 3);
    layout_->addWidget(changeChannelButton_, 8, 0, 1, 3);
    layout_->addWidget(channelSpinBox_, 8, 3);
    layout_->addWidget(statusLabel_, 1, 0, 3, 18, Qt::AlignHCenter);
    layout_->addWidget(channelLabel_, 5, 0, 4, 18, Qt::AlignHCenter);
    layout_->addWidget(new QWidget(this), 0, 14, 8, 4);

    connect(openButton_, &QPushButton::clicked, this, &DiagWidgetTracker::slotOpenConnectionButtonClicked);
    connect(closeButton_, &QPushButton::clicked, this, &DiagWidgetTracker::slotCloseConnectionButtonClicked);
    connect(resetButton_, &QPushButton::clicked, this, &DiagWidgetTracker::slotResetConnectionButtonClicked);
    connect(changeChannelButton_, &QPushButton::clicked, this, &DiagWidgetTracker::slotChangeChannel);
    connect(suggestChannelButton_, &QPushButton::clicked, this, &DiagWidgetTracker::slotSuggestChannel);
    connect(&tracker_, &tracker_Quarn::connectionLost, this, &DiagWidgetTracker::slotConnectionLost);
    // checkConnection is called only while the page is shown and the tracker reports a connection,
    // so a hidden page or a closed tracker is never polled.
    connect(connectionCheck_, &QTimer::timeout, this, [this] {
        if (isVisible() && tracker_.isConnected()) tracker_.checkConnection();
    });
    connectionCheck_->start(connectionCheckMs);
    // Open and Close start in the state that matches the connection read above.
    setButtonStates();
}

// The glow's radius is a twelfth of the smaller side, so a 600 by 480 page gives 40 px, fading
// from statusColor_ to transparent. When statusColor_ is transparent, as after a close, nothing
// visible is drawn.
void DiagWidgetTracker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = rect().center();
    QRadialGradient glow(centre, std::min(width(), height()) / 12.0);
    glow.setColorAt(0.0, statusColor_);
    glow.setColorAt(1.0, Qt::transparent);
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(rect());
}

void DiagWidgetTracker::setButtonStates() {
    const bool connected = tracker_.isConnected();
    closeButton_->setEnabled(connected);
    openButton_->setEnabled(!connected);
}

// repaint paints at once instead of queuing. processEvents also runs other pending events, so
// clicks and the timer's check can be handled inside the slot that called this.
void DiagWidgetTracker::refreshNow() {
    repaint();
    QApplication::processEvents();
}

// Also serves as the second half of both reset and channel change, so its labels are what those
// actions end on.
void DiagWidgetTracker::slotOpenConnectionButtonClicked() {
    BusyCursor busy;
    statusLabel_->setText(tr("Attempting to open connection ..."));
    refreshNow();

    KZ::status result;
    tracker_.open(result);
    if (result.is_okay()) {
        statusColor_ = Qt::darkGreen;
        if (tracker_.isNorvaleActive()) {
            statusLabel_->setText(tr("Norvale Connected"));
            KZ::status asked;
            int channel = -1;
            tracker_.norvale().get_channel(asked, channel);
            // A failed channel read still counts as connected; only the channel line and the log
            // report it.
            if (!asked.is_okay())
                qWarning() << "DiagWidgetTracker::slotOpenConnectionButtonClicked"
                           << "Couldn't retrieve the channel, status" << statusWord(asked);
            channelLabel_->setText(asked.is_okay() ? QStringLiteral("Channel is: ") + QString::number(channel)
                                                   : QStringLiteral("Couldn't retrieve channel"));
        } else {
            statusLabel_->setText(tr("DLT/7300 Connected"));
            // Clears any plug-in advice left by an earlier failure.
            channelLabel_->clear();
        }
    } else {
        qWarning() << "DiagWidgetTracker::slotOpenConnectionButtonClicked"
                   << "Tracker connection failed with status" << statusWord(result);
        statusColor_ = Qt::red;
        statusLabel_->setText(tr("Tracker Connection failed ..."));
        showPlugInAdvice();
    }
    // Runs after every outcome, so a failed open leaves Open enabled for another try.
    setButtonStates();
    refreshNow();
}

void DiagWidgetTracker::showPlugInAdvice() {
    channelLabel_->setText(
        tr("Please ensure that the USB is plugged in, and the tracker is on.\n  It may be "
           "necessary to unplug and/or restart the tracker"));
}

// Uses update rather than refreshNow, because no slow step follows here.
void DiagWidgetTracker::slotConnectionLost() {
    qWarning() << "DiagWidgetTracker::slotConnectionLost"
               << "The tracker connection was lost";
    statusColor_ = Qt::red;
    statusLabel_->setText(tr("Tracker Connection lost ..."));
    showPlugInAdvice();
    setButtonStates();
    update();
}

void DiagWidgetTracker::slotCloseConnectionButtonClicked() {
    BusyCursor busy;
    statusLabel_->setText(tr("Attempting to close connection ..."));
    refreshNow();

    // The closed text is chosen after close(), from what isNorvaleActive() reports at that point.
    tracker_.close();
    statusLabel_->setText(tracker_.isNorvaleActive() ? tr("Norvale Connection Closed") : tr("Connection Closed"));
    channelLabel_->clear();
    // Transparent removes the lamp entirely, which keeps a deliberate close apart from the red of
    // a failure or a loss.
    statusColor_ = Qt::transparent;
    setButtonStates();
    refreshNow();
}

// The labels and buttons pass through the closed state and then the pause of resetPauseMs, under a
// busy cursor, before the open result replaces them.
void DiagWidgetTracker::slotResetConnectionButtonClicked() {
    slotCloseConnectionButtonClicked();
    {
        BusyCursor busy;
        platform::sleepMs(resetPauseMs);
    }
    slotOpenConnectionButtonClicked();
}

void DiagWidgetTracker::slotChangeChannel() {
    if (!tracker_.isNorvaleActive()) {
        qWarning() << "DiagWidgetTracker::slotChangeChannel"
                   << "Refused: channels exist only on the Norvale";
        platform::askQuestion(this, tr("Can't change channel"), tr("Channel changing is only supported on the Norvale"),
                              QMessageBox::Ok);
        return;
    }
    // The warning is shown before the busy cursor is set, so the message box appears with the
    // normal cursor.
    platform::showWarning(this, tr("Warning"),
                          tr("Please ensure that all equipment ( Harnesses, Kro, and Norvale ) is turned on."));
    BusyCursor busy;
    statusLabel_->setText(tr("Changing Channel ... Please Wait"));
    channelLabel_->clear();
    refreshNow();

    // Sent twice on purpose.
    // The device keeps the low four bits, so channel 16 goes out as 0.
    KZ::status result;
    // Both calls write into the same result object, so only the second call's status is checked
    // and logged.
    tracker_.norvale().set_channel(result, channelSpinBox_->value());
    tracker_.norvale().set_channel(result, channelSpinBox_->value());
    if (!result.is_okay())
        qWarning() << "DiagWidgetTracker::slotChangeChannel"
                   << "Setting channel" << channelSpinBox_->value() << "failed with status" << statusWord(result);
    // Closing and reopening makes the channel label show the channel read back from the device,
    // not the spin box value.
    slotCloseConnectionButtonClicked();
    slotOpenConnectionButtonClicked();
}

// Refuses first when there is no connection and then when isNorvaleActive() is false; the
// suggestion goes to suggestionLabel_ only, leaving the status labels untouched.
void DiagWidgetTracker::slotSuggestChannel() {
    if (!tracker_.isConnected()) {
        qWarning() << "DiagWidgetTracker::slotSuggestChannel"
                   << "Refused: the tracker is not connected";
        platform::askQuestion(this, tr("Not connected"),
                              tr("Please open the tracker connection and re-try the channel suggestion"),
                              QMessageBox::Yes | QMessageBox::No);
        return;
    }
    if (!tracker_.isNorvaleActive()) {
        qWarning() << "DiagWidgetTracker::slotSuggestChannel"
                   << "Refused: channels exist only on the Norvale";
        platform::askQuestion(this, tr("No channels for DLT"),
                              tr("There are no channels for DLT, this only applies to the Norvale tracker"),
                              QMessageBox::Yes | QMessageBox::No);
        return;
    }
    BusyCursor busy;
    suggestionLabel_->setText(suggestedChannels());
}

QString DiagWidgetTracker::suggestedChannels() {
    std::array<float, 16> levels{};
    KZ::status result;
    tracker_.norvale().scan_channels(result, levels);
    if (!result.is_okay()) {
        qWarning() << "DiagWidgetTracker::slotSuggestChannel"
                   << "The channel scan failed with status" << statusWord(result);
        return tr("Scan failed");
    }

    // channels holds the indices 0 to 15, and a stable sort by level keeps lower indices first
    // among equal levels. For example, 0.2 at index 0 and 0.1 at indices 3 and 7, with all others
    // higher, gives "3, 7, 0". The listed numbers are these indices.
    std::array<int, 16> channels{};
    std::iota(channels.begin(), channels.end(), 0);
    std::stable_sort(channels.begin(), channels.end(), [&levels](int a, int b) {
        return levels[static_cast<std::size_t>(a)] < levels[static_cast<std::size_t>(b)];
    });
    QStringList quietest;
    for (int k = 0; k < suggestedCount; ++k) quietest << QString::number(channels[static_cast<std::size_t>(k)]);
    return quietest.join(QStringLiteral(", "));
}

}  // namespace quarn
