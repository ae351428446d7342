#pragma once
// Puts a bilateral pose page together: the session's captures in a "Left Poses"
// and a "Right Poses" column by the side each shows, one tick per column, and a
// title for the page.

#include "reports/pages/report_pair_dialog.h"

#include <memory>
#include <vector>

namespace quarn {

class Motion;
struct MotionPair;

class CreateBilateralReportDialog : public ReportPairDialog {
    Q_OBJECT

public:
    // Reads every capture of the active session's folder.
    explicit CreateBilateralReportDialog(QWidget* parent = nullptr);
    ~CreateBilateralReportDialog() override;

    // The page put together when the dialog was accepted, handed over once;
    // null otherwise.
    std::unique_ptr<MotionPair> takePair();

protected slots:
    // Asks the page's title, then keeps the ticked captures as the page and
    // closes as accepted.
    void slotSaveButtonClicked() override;

private:
    void getSessionPoseActivities();
    void populatePoseLists();

    // The captures of each column, in the order of its entries; a capture handed
    // on in a pair leaves its place empty.
    std::vector<std::unique_ptr<Motion>> leftPoses_;
    std::vector<std::unique_ptr<Motion>> rightPoses_;
    std::unique_ptr<MotionPair> pair_;
};

}  // namespace quarn
