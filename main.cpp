#include "assessment/pages/activity_assessment_widget_legacy.h"
#include "assessment/pages/activity_assessment_widget_pelk.h"
#include "core/app/global_data.h"
#include "core/app/start_up.h"
#include "digitizing/pages/activity_kro_free_measure_widget.h"
#include "digitizing/pages/activity_kro_widget.h"
#include "digitizing/bike_geometry.h"
#include "digitizing/kro_probe.h"
#include "motion/activity_pose_controller.h"
#include "motion/pages/activity_pose_widget.h"
#include "motion/pages/measurement_group_edit_dialog.h"
#include "motion/tracker_frame_source.h"
#include "platform/camera_kit.h"
#include "platform/file_size_limit.h"
#include "platform/single_instance.h"
#include "reports/pages/activity_report_widget.h"
#include "resources/resources.h"
#include "shell/activity_page_makers.h"
#include "shell/start_shell.h"
#include "video/pages/activity_video_widget.h"

#include <QApplication>

#include <clocale>
#include <memory>

namespace {

// The pages of the libraries above the shell. Each real page replaces its
// stand-in here with one line, e.g. `makers.activities.kro = [&probe] { return new ActivityKroWidget(probe); };`.
quarn::ShellPageMakers programPages(quarn::KroProbe& probe, quarn::ActivityPoseController& poseCaptures) {
    quarn::ShellPageMakers makers = quarn::standInShellPageMakers();
    makers.activities.assessmentCurrent = [] { return new quarn::ActivityAssessmentWidgetPelk; };
    makers.activities.assessmentLegacy = [] { return new quarn::ActivityAssessmentWidgetLegacy; };
    makers.activities.kro = [&probe] { return new quarn::ActivityKroWidget(probe); };
    makers.activities.pose = [&poseCaptures] { return new quarn::ActivityPoseWidget(poseCaptures); };
    makers.activities.video = [] {
        return new quarn::ActivityVideoWidget(std::make_unique<quarn::platform::CameraKit>());
    };
    makers.activities.report = [] { return new quarn::ActivityReportWidget; };
    makers.freeMeasure = [&probe](QWidget* parent) { return new quarn::ActivityKroFreeMeasureWidget(probe, parent); };
    makers.groupEditor = [](quarn::MeasurementGroup* group, QWidget* parent) {
        return new quarn::MeasurementGroupEditDialog(group, parent);
    };
    return makers;
}

}  // namespace

int main(int argc, char* argv[]) {
    quarn::platform::ignoreFileSizeSignal();  // before the first file is written, the log's included
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");  // numbers in files never follow the user's locale
    quarn::initResources();

    quarn::platform::SingleInstanceLock instanceLock;
    if (!quarn::claimSingleInstance(instanceLock)) return 1;

    quarn::startCore(app);
    quarn::installBikeGeometryMaker();  // from now on Kro activities derive their geometry
    // Pose captures read the program's tracker and raise the one capture flag while they run.
    quarn::GlobalData& data = *quarn::GlobalData::instance();
    static quarn::CaptureFlag captureFlag;
    static quarn::TrackerFrameSource trackerFrames(data.tracker);
    static quarn::ActivityPoseController poseCaptures(trackerFrames, captureFlag);
    // The Kro pages sample the probe on the program's tracker.
    static quarn::TrackerKroProbe probe(data.tracker);
    return quarn::runShell(app, programPages(probe, poseCaptures));
}
