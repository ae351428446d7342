#pragma once
// Picks a stored pose capture of the active session's client: first one of the
// client's bike frames, then one of its sessions, then one of the session's
// ".pose" files, each a column of buttons read straight from the client's
// folders.
//
// The window owns every record and capture it reads and frees them when it is
// destroyed. Only the chosen capture passes to the receiver of
// sigPoseActivitySelected, which then owns it. Callers connect the signal, run
// exec() and delete the window afterwards.

#include "shell/client_record_selection_window.h"

namespace quarn {

class Motion;

class PoseSelectionWindow : public ClientRecordSelectionWindow {
    Q_OBJECT

public:
    // Builds the window and lists the client's bike frames.
    explicit PoseSelectionWindow(QWidget* parent = nullptr);
    ~PoseSelectionWindow() override;

    // Fills the third column from the session's ".pose" files, whatever the
    // letter case of the extension; a null session is logged and ignored.
    void loadAndDisplayPoseActivities(Session* session);

signals:
    // Emitted once, then the window closes and takes no further choice.
    // `motionData` is the receiver's from now on; `bikeFrame`, the frame it was
    // found under, stays the window's and is valid only during the call.
    void sigPoseActivitySelected(Motion* motionData, BikeFrame* bikeFrame);

private:
    void listRecords(Session* session) override { loadAndDisplayPoseActivities(session); }
    void forgetRecords() override;
    void recordChosen(QAbstractButton* button) override;

    // The captures the third column shows, freed with its next filling or with
    // the window.
    std::vector<std::unique_ptr<Motion>> poses;
};

}  // namespace quarn
