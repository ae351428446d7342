/*
 * Draws a session button from its session's title and start time, and compares buttons through
 * their sessions. A button of any other type is counted neither equal nor lesser.
 */
#include "shell/session_button.h"

#include "core/records/session.h"

namespace quarn {

SessionButton::SessionButton(Session* session, bool showEditButton)
    : RecordButton(false, QSize(200, 125), nullptr), session(session) {
    this->showEditButton = showEditButton;
}

bool SessionButton::isEqualTo(const SortableButton* other) const {
    const auto* that = dynamic_cast<const SessionButton*>(other);
    // Equality needs both the same start time and the same title.
    return that && session->startTime == that->session->startTime && session->title == that->session->title;
}

bool SessionButton::isLessThan(const SortableButton* other) const {
    const auto* that = dynamic_cast<const SessionButton*>(other);
    if (!that) return false;
    if (session->startTime != that->session->startTime) return session->startTime < that->session->startTime;
    // Sessions that start at the same moment are ordered by localeOrder of their titles.
    return localeOrder(session->title, that->session->title) < 0;
}

QString SessionButton::mainText() const {
    return session->title;
}

QString SessionButton::bottomLeftText() const {
    // The date shows the full month name, the day without a leading zero, and a four-digit year.
    return tr("Date: ") + session->startTime.toString(QStringLiteral("MMMM d yyyy"));
}

}  // namespace quarn
