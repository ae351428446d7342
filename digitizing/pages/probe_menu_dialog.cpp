/*
 * Builds three arrow buttons whose clicks all end in select(). exec() replaces the dialog's own
 * event loop with a polling loop: it processes events, reads the probe's menu position, moves the
 * focus to the matching button, and stops on a release, a click, a close or a lost tracker.
 * choiceMade and choice are shared by the slots, reject() and that loop. resizeEvent shrinks the
 * icons until the buttons fit their share of the width.
 */
#include "digitizing/pages/probe_menu_dialog.h"

#include "core/app/display_profile.h"
#include "digitizing/kro_probe.h"
#include "platform/clock.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTransform>

#include <algorithm>
#include <utility>

namespace quarn {
namespace {

// How long the menu waits before asking a probe again that is not ready, so
// that an open menu does not spin a processor core.
constexpr int notReadyWaitMs = 20;
// The arrows' sides where the menu has room for them.
constexpr int acceptIconSide = 100;
constexpr int otherIconSide = 80;
constexpr int smallestIconSide = 16;

// Every button shows the same arrow turned by the given angle. The expanding policy makes the
// buttons split the row between them.
QPushButton* makeButton(const QString& text, int iconSide, int arrowDegrees, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setFont(DisplayProfile::instance()->fontMedium);
    button->setObjectName(QStringLiteral("kroMenuButton"));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    button->setIcon(QIcon(ProbeMenuDialog::arrowPixmap(arrowDegrees)));
    button->setIconSize(QSize(iconSide, iconSide));
    return button;
}

}  // namespace

ProbeMenuDialog::ProbeMenuDialog(KroProbe& probe, bool retryOnlyMenu, QWidget* parent)
    : QDialog(parent), retryOnly(retryOnlyMenu), probe_(probe) {
    setWindowTitle(tr("Probe Menu"));
    acceptButton = makeButton(tr("Accept"), acceptIconSide, 270, this);
    skipButton = makeButton(tr("Skip"), otherIconSide, 90, this);
    redoButton = makeButton(tr("Redo"), otherIconSide, 0, this);
    connect(acceptButton, &QPushButton::clicked, this, &ProbeMenuDialog::acceptSelected);
    connect(skipButton, &QPushButton::clicked, this, &ProbeMenuDialog::skipSelected);
    connect(redoButton, &QPushButton::clicked, this, &ProbeMenuDialog::redoSelected);
    // With two positions, the probe reaches only 0 (Skip) and 1 (Redo), so Accept stays
    // unreachable by the probe as well.
    if (retryOnly) {
        acceptButton->hide();
        acceptButton->setEnabled(false);
    }
    // From left to right the order is Accept, Redo, Skip, which is the reverse of the position
    // numbers.
    buttonLayout = new QHBoxLayout(this);
    buttonLayout->addWidget(acceptButton);
    buttonLayout->addWidget(redoButton);
    buttonLayout->addWidget(skipButton);
}

void ProbeMenuDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int shown = retryOnly ? 2 : 3;
    const QMargins margins = buttonLayout->contentsMargins();
    // Worked example: a width of 620, margins of 10 on each side, spacing of 6 and three buttons
    // give (620 - 20 - 12) / 3 = 196 pixels for each button.
    const int share = (width() - margins.left() - margins.right() - (shown - 1) * buttonLayout->spacing()) / shown;
    const std::pair<QPushButton*, int> buttons[] = {
        {acceptButton, acceptIconSide}, {redoButton, otherIconSide}, {skipButton, otherIconSide}};
    const int tallest = height() - margins.top() - margins.bottom();
    for (const auto& [button, side] : buttons) {
        // The icon starts at its nominal side, capped by the inner height, and never goes below
        // 16.
        int fitting = std::max(smallestIconSide, std::min(side, tallest));
        button->setIconSize(QSize(fitting, fitting));
        // The icon shrinks in steps of 4 until the button's size hint fits its share or the icon
        // reaches 16. For example, Accept goes 100, 96, 92, and so on.
        while (fitting > smallestIconSide && button->sizeHint().width() > share) {
            fitting = std::max(smallestIconSide, fitting - 4);
            button->setIconSize(QSize(fitting, fitting));
        }
    }
}

QPixmap ProbeMenuDialog::arrowPixmap(int degrees) {
    const QPixmap arrow(QStringLiteral(":/Icons/Kro-Arrow.png"));
    return arrow.transformed(QTransform().rotate(degrees), Qt::FastTransformation);
}

void ProbeMenuDialog::acceptSelected() {
    select(probeMenuAccept);
}

void ProbeMenuDialog::redoSelected() {
    select(probeMenuRedo);
}

void ProbeMenuDialog::skipSelected() {
    select(probeMenuSkip);
}

// select() sets choiceMade before it closes the menu, so a choice already made is not overwritten
// with Skip here.
void ProbeMenuDialog::reject() {
    if (!choiceMade) {
        choiceMade = true;
        choice = probeMenuSkip;
    }
    QDialog::reject();
}

void ProbeMenuDialog::select(int chosen) {
    choiceMade = true;
    choice = chosen;
    close();
}

QPushButton* ProbeMenuDialog::buttonAt(int position) const {
    switch (position) {
        case probeMenuSkip:
            return skipButton;
        case probeMenuRedo:
            return redoButton;
        case probeMenuAccept:
            return acceptButton;
        default:
            return nullptr;
    }
}

// The state is reset on every call, so the same dialog can be run again.
int ProbeMenuDialog::exec() {
    choiceMade = false;
    choice = probeMenuUndecided;
    setModal(true);
    show();

    const int positions = retryOnly ? 2 : 3;
    int lastPosition = -1;
    bool released = false;
    while (!choiceMade) {
        QCoreApplication::processEvents();
        // Events just processed may include a click that decided the menu; in that case the probe
        // is not read.
        if (choiceMade) break;
        // A result of -2 means the probe is not ready. Any other negative result leaves the focus
        // where it is.
        const int position = probe_.menuIndex(positions, released);
        // A lost tracker ends the menu at once, bypassing the click path.
        if (!probe_.lostTrackerName().isEmpty()) {
            select(probeMenuTrackerLost);
            return choice;
        }
        if (position == -2) platform::sleepMs(notReadyWaitMs);
        if (position >= 0) {
            buttonAt(position)->setFocus(Qt::OtherFocusReason);
            lastPosition = position;
        }
        // A release picks the focused button; without a position read there is none.
        if (released && lastPosition >= 0) choiceMade = true;
    }

    if (lastPosition < 0) qWarning() << "error in probe detection";
    // A release sets choiceMade but not choice. The animated click presses the focused button for
    // 100 ms, and its clicked signal reaches the slot that records the answer.
    if (choice == probeMenuUndecided && lastPosition >= 0) buttonAt(lastPosition)->animateClick(100);
    while (choice == probeMenuUndecided) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return choice;
}

}  // namespace quarn
