#pragma once
// The pose page of a stored session, capturing from a scripted tracker that
// replays a synthetic ride: a client with one bike frame and the active session
// in its folder, the fitter's profile, message boxes answered and recorded, the
// clock pinned and modal dialogs answered by script.

#include "core/records/user_operator.h"
#include "motion/activity_pose_controller.h"
#include "motion/pages/activity_pose_widget.h"
#include "shell/save_dialog.h"
#include "tests/motion/frame_replay.h"
#include "tests/motion/synthetic_ride.h"
#include "tests/shell/dialogs_fixture.h"
#include "tests/shell/login_fixture.h"

#include <QLabel>
#include <QPushButton>

#include <memory>

namespace quarn::test {

// Reads before the capture loop when the first detection frame shows the side:
// 30 warm-up reads, 2 settling reads, 1 detection read, 2 settling reads.
constexpr int readsBeforeCaptureLoop = 35;

class PosePageTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        fitter.slidingWindowStrokeCount = 5;
        fitter.displayDiffColumn = false;
        sessionFolder = path(QStringLiteral("ann@example.com/Alpha/Morning"));
        store(session, sessionFolder, "info.session");
        GlobalData::instance()->activeSession = &session;
    }

    void TearDown() override {
        page.reset();
        DialogsTest::TearDown();
    }

    void makePage() { page = std::make_unique<ActivityPoseWidget>(controller); }

    // The tracker shows the ride after the reads that find its side; the
    // stream ends after the ride.
    void script(const Motion& ride) {
        replay.add(KZ::status_okay, ride.frameAt(0), readsBeforeCaptureLoop);
        replay.addMotion(ride);
    }

    // A whole capture of the ride, ended by the stream's end.
    void capture(const RideConstruction& construction = {}) {
        auto ride = syntheticRide(construction);
        script(*ride);
        page->startButton->click();
    }

    // Answers the title dialog with `title`, or cancels it when empty; `offered`
    // receives the title the dialog came up with.
    void typeTitle(const QString& title, QString* offered = nullptr) {
        modals.then([this, title, offered](QDialog* dialog) {
            auto* save = qobject_cast<SaveDialog*>(dialog);
            ASSERT_NE(save, nullptr);
            // Kept over the page's window, never left behind it.
            EXPECT_EQ(save->parentWidget(), page.get());
            if (offered) *offered = save->titleEdit()->text();
            if (title.isEmpty()) {
                save->cancelButton()->click();
                return;
            }
            save->titleEdit()->setText(title);
            save->saveButton()->click();
        });
    }

    UserClient client;
    BikeFrame frame{&client};
    Session session{&frame, &client};
    QString sessionFolder;
    FrameReplay replay;
    CaptureFlag captureFlag;
    ActivityPoseController controller{replay, captureFlag};
    ModalScript modals;
    std::unique_ptr<ActivityPoseWidget> page;
};

}  // namespace quarn::test
