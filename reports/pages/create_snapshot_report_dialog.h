#pragma once
// Puts a snapshot page together: the session's snapshots listed twice, in a "Top
// Snapshot" and a "Bottom Snapshot" column, one tick per column; the page is
// named after the chosen captions.

#include "reports/pages/report_pair_dialog.h"
#include "video/snapshot.h"

#include <memory>
#include <vector>

namespace quarn {

struct SnapshotPair;

class CreateSnapshotReportDialog : public ReportPairDialog {
    Q_OBJECT

public:
    // Reads every snapshot of the active session's folder.
    explicit CreateSnapshotReportDialog(QWidget* parent = nullptr);
    ~CreateSnapshotReportDialog() override;

    // The page put together when the dialog was accepted, handed over once;
    // null otherwise.
    std::unique_ptr<SnapshotPair> takePair();

protected slots:
    // Keeps the ticked snapshots as the page and closes as accepted.
    void slotSaveButtonClicked() override;

private:
    void getSnapshots();
    void populateSnapshotLists();

    // One record per snapshot, shared by its entries in both columns.
    std::vector<Snapshot> snapshots_;
    std::unique_ptr<SnapshotPair> pair_;
};

}  // namespace quarn
