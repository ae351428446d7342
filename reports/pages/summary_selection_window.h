#pragma once
// Picks the fit summary of one of the client's sessions, to reuse its text: the
// client's bike frames, then the chosen frame's sessions, then the chosen
// session's summary as one large button. Clicking it hands the text over and
// closes the window. Callers connect sigSummarySelected, run exec() and delete
// the window afterwards.

#include "shell/client_record_selection_window.h"

namespace quarn {

class SummarySelectionWindow : public ClientRecordSelectionWindow {
    Q_OBJECT

public:
    // Builds the window and lists the client's bike frames.
    explicit SummarySelectionWindow(QWidget* parent = nullptr);
    ~SummarySelectionWindow() override;

    // Shows the session's summary in the third column, or says it has none.
    void loadAndDisplaySummary(Session* session);

signals:
    // Emitted once with the summary unchanged, then the window closes.
    void sigSummarySelected(const QString& summaryText);

private:
    void listRecords(Session* session) override { loadAndDisplaySummary(session); }
    void forgetRecords() override;
    void recordChosen(QAbstractButton* button) override;
};

}  // namespace quarn
