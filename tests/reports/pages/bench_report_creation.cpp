// A full report with the staged templates, the real wkhtmltopdf and pdfmerge:
// cover, legacy assessment, two pages each of bike measurements, bilateral poses
// and snapshots, and both definition documents.
//
// - FullReport/1: from the plan to the written file, one page after another
//   (the pause after "Report finished" is the window's, not the run's).
// - FullReport/0: the same with as many pages at once as usable cores, as the
//   program makes it; run side by side with /1, under the same load.
// - Fill: every page's writer alone, without the converter.
// - Merge: joining the pages and the definitions alone.
// The time per conversion is the full report less the writers and the merge,
// over the 9 pages.
//
// Run it with QT_QPA_PLATFORM=offscreen (the program sets it); it writes its data
// below a temporary home and removes it afterwards.

#include "assessment/assessment_activity_data.h"
#include "core/app/global_data.h"
#include "core/records/activity_kro_data.h"
#include "core/records/bike_frame.h"
#include "core/records/record_io.h"
#include "core/records/session.h"
#include "core/records/site.h"
#include "core/records/user_client.h"
#include "core/records/user_operator.h"
#include "platform/parallel_work.h"
#include "reports/motion_pair.h"
#include "reports/report_plan.h"
#include "reports/report_programs.h"
#include "reports/snapshot_pair.h"
#include "tests/motion/synthetic_ride.h"
#include "tests/support/gui_benchmark.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include <memory>
#include <vector>

namespace {

using namespace quarn;

const QString templates = QStringLiteral(QUARN_SEED_STAGE "/Resources/ReportTemplates/Legacy_Reports/English_USA");

// The session, its records and the ticked parts of one full report.
struct FullReport {
    FullReport() {
        GlobalData* global = GlobalData::instance();
        folder = global->appDataFolder + QStringLiteral("session");
        QDir().mkpath(folder);
        global->reportResourcesFolder = QStringLiteral(QUARN_SEED_STAGE "/Resources/ReportResources/");
        const QString merger = global->appDataFolder + QStringLiteral("Scripts/pdfmerge/pdfmerge");
        QDir().mkpath(global->appDataFolder + QStringLiteral("Scripts/pdfmerge"));
        QFile::link(QStringLiteral(QUARN_PDFMERGE), merger);

        client.firstName = QStringLiteral("Ann");
        frame.setFrameClass(0);
        session.set_file_name(toString8(folder + QStringLiteral("/info.session")));
        session.write_file();
        global->activeSession = &session;

        AssessmentActivityData assessment;
        assessment.goals = QStringLiteral("Ride the Alps");
        assessment.set_file_name(toString8(folder + QStringLiteral("/info.assessment")));
        assessment.write_file();

        for (int i = 0; i < 2; ++i) {
            auto kro = std::make_unique<ActivityKroData>(&frame);
            kro->title = QStringLiteral("Setup %1").arg(i);
            kro->set_file_name(toString8(folder + QStringLiteral("/Setup %1.kro").arg(i)));
            kro->write_file();  // the report reads it again
            contents.kros.push_back(kro.get());
            kros.push_back(std::move(kro));

            test::RideConstruction ride;
            ride.seconds = 10.0;
            auto left = test::syntheticRide(ride);
            left->set_file_name(toString8(folder + QStringLiteral("/left%1.pose").arg(i)));
            left->write_file();
            auto right = test::syntheticRide(ride);
            right->set_file_name(toString8(folder + QStringLiteral("/right%1.pose").arg(i)));
            right->write_file();
            pairs.push_back(std::make_unique<MotionPair>(std::move(left), std::move(right), QStringLiteral("Poses %1").arg(i)));
            contents.bilaterals.push_back(pairs.back().get());

            QImage picture(1280, 720, QImage::Format_RGB32);
            picture.fill(i == 0 ? Qt::darkCyan : Qt::darkRed);
            snapshots.push_back(std::make_unique<SnapshotPair>(Snapshot(picture), Snapshot(picture), QStringLiteral("Knee")));
            contents.snapshots.push_back(snapshots.back().get());
        }
        contents.kroDefinitions = true;
        contents.poseDefinitions = true;

        settings.templateFolder = templates;
        settings.pageSize = QStringLiteral("A4");
        settings.sessionFolder = folder;
        settings.frameClass = 0;
        settings.records.client = &client;
        settings.records.bikeFrame = &frame;
        settings.records.session = &session;
        settings.records.studio = &site::instance();
        settings.records.programText = [global](int code) { return global->textOfParam(code); };
        settings.resourcesFolder = global->reportResourcesFolder;
    }

    QString folder;
    UserClient client;
    BikeFrame frame{&client};
    Session session{&frame, &client};
    std::vector<std::unique_ptr<ActivityKroData>> kros;
    std::vector<std::unique_ptr<MotionPair>> pairs;
    std::vector<std::unique_ptr<SnapshotPair>> snapshots;
    ReportContents contents;
    ReportSettings settings;
};

struct Programs {
    platform::OutsideProgramRunner runner{GlobalData::instance()->appDataFolder + QStringLiteral("Scripts"),
                                          QCoreApplication::applicationDirPath()};
    WkhtmltopdfConverter converter;
    ReportPrograms programs{runner, converter};
};

void BM_FullReport(benchmark::State& state) {
    FullReport report;
    Programs programs;
    ReportPipeline pipeline(programs.programs, GlobalData::instance()->appDataFolder);
    const int concurrent =
        state.range(0) > 0 ? static_cast<int>(state.range(0)) : static_cast<int>(platform::usableCores());
    pipeline.setConcurrentPages(concurrent);
    const QString output = report.folder + QStringLiteral("/Report.pdf");
    for (auto _ : state) {
        const ReportPlan plan = planReport(report.contents, report.settings);
        if (pipeline.run(plan.pages, plan.definitions, output).failed()) state.SkipWithError("the report failed");
    }
    state.counters["pages"] = 9;
    state.counters["concurrent"] = concurrent;
}

void BM_Fill(benchmark::State& state) {
    FullReport report;
    const QString html = GlobalData::instance()->appDataFolder + QStringLiteral("bench.html");
    for (auto _ : state) {
        const ReportPlan plan = planReport(report.contents, report.settings);
        for (const ReportPage& page : plan.pages) {
            if (!page.fill(html).isEmpty()) state.SkipWithError("a page failed");
        }
    }
}

void BM_Merge(benchmark::State& state) {
    FullReport report;
    Programs programs;
    const ReportPipeline pipeline(programs.programs, GlobalData::instance()->appDataFolder);
    const ReportPlan plan = planReport(report.contents, report.settings);
    const QString output = report.folder + QStringLiteral("/Merged.pdf");
    if (pipeline.run(plan.pages, plan.definitions, output).failed()) state.SkipWithError("the report failed");
    QStringList pdfs;
    for (std::size_t n = 0; n < plan.pages.size(); ++n) pdfs << pipeline.pdfPath(static_cast<int>(n));
    pdfs << plan.definitions;
    for (auto _ : state) {
        if (!programs.programs.merge(pdfs, pipeline.mergeListPath(), output).ok())
            state.SkipWithError("the merge failed");
    }
}

BENCHMARK(BM_FullReport)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Fill)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Merge)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return quarn::test::runGuiBenchmarks(argc, argv, [] { quarn::GlobalData::instance(); });
}
