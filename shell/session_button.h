#pragma once
// The selection button of a session: its title and start date; ordered by start
// time (the oldest first), then title. It never shows an Edit button.

#include "shell/sortable_button.h"

namespace quarn {

class Session;

class SessionButton : public RecordButton {
    Q_OBJECT

public:
    // The flag is kept, but a session button has no Edit button.
    SessionButton(Session* session, bool showEditButton);

    Session* record() const { return session; }

    bool isEqualTo(const SortableButton* other) const override;
    bool isLessThan(const SortableButton* other) const override;

    QString mainText() const override;
    QString bottomLeftText() const override;

private:
    Session* session;  // not owned
};

}  // namespace quarn
