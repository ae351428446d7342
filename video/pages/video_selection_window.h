#pragma once
// Picks a video pair saved in any session of the active session's client:
// first one of the client's bike frames, then one of its sessions, then one of
// the pairs saved in that session's folder (at any depth), each a column of
// buttons read straight from the client's folders.
//
// A pair is a file whose name ends in "1.avi" (camera one) and the same name
// ending in "2.avi" (camera two), which may be missing. Choosing a pair hands
// both paths over once and ends the window as accepted; closing it rejects.
// Callers connect the signal and run exec().

#include "shell/client_record_selection_window.h"

namespace quarn {

class VideoSelectionWindow : public ClientRecordSelectionWindow {
    Q_OBJECT

public:
    // Builds the window and lists the client's bike frames.
    explicit VideoSelectionWindow(QWidget* parent = nullptr);
    ~VideoSelectionWindow() override;

    // Fills the third column from the session's folder; a null session is
    // logged and ignored.
    void loadAndDisplayVideos(Session* session);

signals:
    // The chosen pair: the "1.avi" file and the path of its "2.avi" file.
    void sigVideoSelected(const QString& videoOne, const QString& videoTwo);

private:
    void listRecords(Session* session) override { loadAndDisplayVideos(session); }
    void forgetRecords() override;
    void recordChosen(QAbstractButton* button) override;
};

}  // namespace quarn
