#pragma once
// Picks a stored Kro activity of the active session's client: first one of the
// client's bike frames, then one of its sessions, then one of the session's Kro
// activities, each a column of buttons read straight from the client's folders.
//
// The window owns every record it reads. The chosen activity and its bike frame
// are handed to the receiver of sigKroActivitySelected, which then owns both.
// Callers connect the signal, run exec() and delete the window afterwards.

#include "shell/client_record_selection_window.h"

namespace quarn {

class ActivityKroData;

class KroSelectionWindow : public ClientRecordSelectionWindow {
    Q_OBJECT

public:
    // Builds the window and lists the client's bike frames.
    explicit KroSelectionWindow(QWidget* parent = nullptr);
    ~KroSelectionWindow() override;

    // Fills the third column from the session's files; a null session is
    // logged and ignored.
    void loadKroActivities(Session* session);

signals:
    // Emitted once, with the chosen activity and the chosen bike frame, both
    // the receiver's from now on; the window then closes and takes no further
    // choice.
    void sigKroActivitySelected(ActivityKroData* kroData, BikeFrame* bikeFrame);

private:
    void listRecords(Session* session) override { loadKroActivities(session); }
    void forgetRecords() override;
    void recordChosen(QAbstractButton* button) override;

    // The activities the third column shows, freed with its next filling or
    // with the window.
    std::vector<std::unique_ptr<ActivityKroData>> kroActivities;
};

}  // namespace quarn
