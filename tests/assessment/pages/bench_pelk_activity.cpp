// The current-format assessment tab with a full assessment (every page's options
// chosen and fields filled): building it from the file with all its pictures
// (under 0.5 s), switching to each page and painting it at 1920x1080 (the slowest
// under 50 ms), and one save of the file, atomic with its syncs to disk and as a
// plain write without them.

#include "assessment/pages/activity_assessment_widget_pelk.h"
#include "assessment/pages/aspect_ratio_pixmap_widget.h"
#include "assessment/pages/assessment_widget_pelk.h"
#include "core/app/global_data.h"
#include "core/records/record_io.h"
#include "core/records/session.h"
#include "foundation/fstream8.h"
#include "foundation/serializer_xml.h"
#include "resources/resources.h"
#include "tests/assessment/full_assessment.h"
#include "tests/support/gui_benchmark.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>

#include <iostream>
#include <memory>
#include <sstream>

namespace {

// A session folder holding the full assessment, made active.
class FullSession {
public:
    FullSession() : session(nullptr, nullptr) {
        const QString folder = QDir::homePath() + "/Quarn_Data_V7/ann@example.com/Alpha/Morning";
        QDir().mkpath(folder);
        session.set_file_name(quarn::toString8(folder + "/info.session"));
        quarn::PelkAssessmentRecord full = quarn::test::fullAssessment();
        full.set_file_name(quarn::toString8(folder + "/pelk.assessment"));
        full.write_file();
        quarn::GlobalData::instance()->activeSession = &session;
        plainFile = folder + "/plain.assessment";
    }
    ~FullSession() { quarn::GlobalData::instance()->activeSession = nullptr; }

    quarn::Session session;
    QString plainFile;
};

FullSession& fullSession() {
    static FullSession made;
    return made;
}

void BM_BuildFromFullFile(benchmark::State& state) {
    fullSession();
    int pictures = 0;
    for (auto _ : state) {
        auto activity = std::make_unique<quarn::ActivityAssessmentWidgetPelk>();
        state.PauseTiming();
        pictures = activity->findChildren<quarn::AspectRatioPixmapWidget*>().size();
        if (activity->textOfParam(81000).isEmpty()) state.SkipWithError("the file was not read");
        activity.reset();
        state.ResumeTiming();
    }
    state.counters["pictures"] = pictures;
}
BENCHMARK(BM_BuildFromFullFile)->Unit(benchmark::kMillisecond);

// Shows page `state.range(0)` (from the page before it, or the last for the
// first) and paints the whole tab, as the screen would.
void BM_SwitchToPage(benchmark::State& state) {
    fullSession();
    static quarn::ActivityAssessmentWidgetPelk* activity = [] {
        auto* made = new quarn::ActivityAssessmentWidgetPelk;
        made->resize(1920, 1080);
        made->show();
        QApplication::processEvents();
        return made;
    }();
    const int page = static_cast<int>(state.range(0));
    const int count = activity->titleComboBox->count();
    const int before = (page + count - 1) % count;
    QImage screen(activity->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        activity->titleComboBox->setCurrentIndex(before);
        activity->render(&screen);
        state.ResumeTiming();
        activity->titleComboBox->setCurrentIndex(page);
        activity->render(&screen);
        benchmark::DoNotOptimize(screen.bits());
    }
    state.SetLabel(activity->currentPage()->title().toStdString());
}
BENCHMARK(BM_SwitchToPage)->DenseRange(0, 22)->Unit(benchmark::kMillisecond);

void BM_SaveWithSyncs(benchmark::State& state) {
    fullSession();
    quarn::ActivityAssessmentWidgetPelk activity;
    std::ostringstream saveLines;  // each save says so on standard output
    std::streambuf* const console = std::cout.rdbuf(saveLines.rdbuf());
    for (auto _ : state) {
        if (!activity.write_file().is_okay()) state.SkipWithError("write failed");
    }
    std::cout.rdbuf(console);
}
BENCHMARK(BM_SaveWithSyncs)->Unit(benchmark::kMillisecond);

// The same bytes written straight into a file, without a temporary file or syncs.
void BM_SaveWithoutSyncs(benchmark::State& state) {
    FullSession& files = fullSession();
    quarn::ActivityAssessmentWidgetPelk activity;
    for (auto _ : state) {
        KZ::text_filebuf file;
        file.open(quarn::toString8(files.plainFile), std::ios::out | std::ios::trunc);
        std::ostream out(&file);
        {
            KZ::serializer_XML writer(&out);
            writer.object("Assessment", activity);
        }
        file.close();
    }
}
BENCHMARK(BM_SaveWithoutSyncs)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return quarn::test::runGuiBenchmarks(argc, argv, [] {
        quarn::initResources();
        // The tab's debug lines are not what is measured.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    });
}
