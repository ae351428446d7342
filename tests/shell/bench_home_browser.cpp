// The home browser with a studio's real amount of data: clients of 2 bike frames
// and 3 sessions each.
//
// - Load: the start-up load of every client into the sorted column, against a
//   plain loop that reads the same client files' bytes. Both run the same number
//   of times on the same warm files, so neither gains from repeating more often.
// - Search: one change of the search box's text (typing a letter, clearing it),
//   and switching back to the home tab, on a shown window.
// - Memory: the resident memory the loaded screen holds per client, measured in
//   a process of its own.
//
// Run it with QT_QPA_PLATFORM=offscreen (the program sets it); it writes its data
// below a temporary home and removes it afterwards.

#include "core/app/display_profile.h"
#include "core/app/global_data.h"
#include "core/records/user_client.h"
#include "shell/home_screen.h"
#include "tests/support/data_root/data_root_maker.h"
#include "tests/support/isolated_environment.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace {

namespace fs = std::filesystem;

constexpr int loadRuns = 5;

// A data root's number of clients. A run that only checks the benchmarks still
// work (QUARN_BENCHMARK_QUICK set, as CI does) takes a hundredth of each.
int clients(int count) {
    static const bool quick = std::getenv("QUARN_BENCHMARK_QUICK") != nullptr;
    return quick ? count / 100 : count;
}

// One data root of `clients` client folders below its own home.
struct DataSet {
    fs::path home;
    std::vector<std::string> clientFiles;
};

fs::path scratchFolder() {
    static const fs::path folder = [] {
        const fs::path made = fs::temp_directory_path() / ("quarn-bench-home-" + std::to_string(::getpid()));
        fs::create_directories(made);
        return made;
    }();
    // Registered once the path is made, so the removal runs before the path goes.
    static const bool removedAtExit = [] {
        return std::atexit([] {
                   std::error_code ignored;
                   fs::remove_all(scratchFolder(), ignored);
               }) == 0;
    }();
    (void)removedAtExit;
    return folder;
}

std::size_t readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str().size();
}

// Made once per size, and every file read once, so every benchmark starts warm.
const DataSet& dataSet(int clients) {
    static std::map<int, DataSet> sets;
    auto found = sets.find(clients);
    if (found == sets.end()) {
        DataSet set{scratchFolder() / ("home-" + std::to_string(clients)), {}};
        quarn::test::DataRootShape shape;
        shape.clients = clients;
        set.clientFiles = quarn::test::makeDataRoot(set.home / "Quarn_Data_V7", shape);
        for (const auto& entry : fs::recursive_directory_iterator(set.home)) {
            if (entry.is_regular_file()) readWhole(entry.path().string());
        }
        found = sets.emplace(clients, std::move(set)).first;
    }
    qputenv("HOME", QByteArray::fromStdString(found->second.home.string()));
    return found->second;
}

void BM_HomeScreenLoad(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    dataSet(clients);
    for (auto _ : state) {
        auto screen = std::make_unique<quarn::HomeScreen>(nullptr);
        state.PauseTiming();  // tearing the screen down is not part of the load
        if (screen->clientList().size() != static_cast<std::size_t>(clients)) state.SkipWithError("clients missing");
        screen.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(clients);
}

void BM_PlainReadOfClientFiles(benchmark::State& state) {
    const DataSet& set = dataSet(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (const std::string& path : set.clientFiles) bytes += readWhole(path);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetComplexityN(state.range(0));
}

// A main window's tabs: the home screen and one other page, shown.
struct ShownHome {
    explicit ShownHome(int clients) {
        dataSet(clients);
        tabs.resize(1280, 800);
        home = new quarn::HomeScreen(nullptr);
        tabs.addTab(home, QStringLiteral("Home"));
        tabs.addTab(new QWidget, QStringLiteral("Session"));
        tabs.show();
        QApplication::processEvents();
    }
    QTabWidget tabs;
    quarn::HomeScreen* home;
};

// One change of the search text, up to the repainted window.
void BM_SearchTextChange(benchmark::State& state) {
    ShownHome shown(static_cast<int>(state.range(0)));
    const QStringList texts = {QStringLiteral("F"), QStringLiteral("Fi"), QStringLiteral("First1"), QString()};
    int next = 0;
    for (auto _ : state) {
        shown.home->searchField()->setText(texts[next++ % texts.size()]);
        QApplication::processEvents();
    }
}

// Clearing a search that showed a handful of clients: every client comes back.
void BM_SearchClear(benchmark::State& state) {
    ShownHome shown(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        shown.home->searchField()->setText(QStringLiteral("First12"));
        QApplication::processEvents();
        state.ResumeTiming();
        shown.home->searchField()->clear();
        QApplication::processEvents();
    }
}

void BM_SwitchToHomeTab(benchmark::State& state) {
    ShownHome shown(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        shown.tabs.setCurrentIndex(1);
        QApplication::processEvents();
        state.ResumeTiming();
        shown.tabs.setCurrentIndex(0);
        QApplication::processEvents();
    }
}

long residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

// The memory a loaded, shown home screen holds, per client: the growth from the
// smaller to the larger root, so what every screen holds anyway drops out.
void BM_MemoryPerClient(benchmark::State& state) {
    const int small = static_cast<int>(state.range(0)) / 4;
    const int large = static_cast<int>(state.range(0));
    dataSet(small);
    dataSet(large);
    double perClient = 0;
    double upperBound = 0;
    for (auto _ : state) {
        const long before = residentBytes();
        auto smallHome = std::make_unique<ShownHome>(small);
        const long withSmall = residentBytes();
        smallHome.reset();
        auto largeHome = std::make_unique<ShownHome>(large);
        const long withLarge = residentBytes();
        largeHome.reset();
        perClient = static_cast<double>(withLarge - withSmall) / (large - small);
        upperBound = static_cast<double>(withLarge - before) / large;
    }
    state.counters["bytes_per_client"] = perClient;
    // With everything the first screen made counted against its clients.
    state.counters["at_most_bytes_per_client"] = upperBound;
}

// The load reads on several threads: the processor column counts the whole process.
BENCHMARK(BM_HomeScreenLoad)
    ->MeasureProcessCPUTime()
    ->Arg(clients(2500))
    ->Arg(clients(5000))
    ->Arg(clients(10000))
    ->Iterations(loadRuns)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_PlainReadOfClientFiles)
    ->MeasureProcessCPUTime()
    ->Arg(clients(2500))
    ->Arg(clients(5000))
    ->Arg(clients(10000))
    ->Iterations(loadRuns)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_SearchTextChange)->Arg(clients(1000))->Arg(clients(10000))->Iterations(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchClear)->Arg(clients(1000))->Arg(clients(10000))->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchToHomeTab)->Arg(clients(10000))->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryPerClient)->Arg(clients(10000))->Iterations(1)->Unit(benchmark::kMillisecond);

// Prints the load against the plain read of the same files, per size.
class LoadRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintSummary() const {
        for (const char* size : {"2500", "5000", "10000"}) {
            const std::string run = std::string("/") + size + "/iterations:5/process_time";
            const auto load = times_.find("BM_HomeScreenLoad" + run);
            const auto plain = times_.find("BM_PlainReadOfClientFiles" + run);
            if (load == times_.end() || plain == times_.end()) continue;
            std::cout << size << " clients: load " << load->second << " ms, plain read " << plain->second
                      << " ms, ratio " << load->second / plain->second << '\n';
        }
    }

private:
    std::map<std::string, double> times_;
};

// Runs this program again with `arguments` and the given filter, and waits for it.
void runInOwnProcess(const std::vector<std::string>& arguments, const std::string& filter) {
    std::vector<std::string> own = arguments;
    own.push_back("--benchmark_filter=" + filter);
    std::vector<char*> argv;
    for (std::string& argument : own) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0) {
        std::cerr << "could not run " << filter << " in its own process\n";
        return;
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv, argv + argc);
    quarn::test::isolateProcess();  // offscreen, and HOME and XDG_* away from the real ones
    QApplication app(argc, argv);
    quarn::GlobalData::instance();
    quarn::DisplayProfile::instance()->setScreenSize(1920, 1080);
    benchmark::Initialize(&argc, argv);
    LoadRatioReporter reporter;
    // The resident memory of a screen is only its own in a process that made no
    // screen before: after the other benchmarks the allocator reuses what they
    // freed. Run as a whole, the program measures it in a process of its own first.
    const std::string filter = benchmark::GetBenchmarkFilter();
    if (filter.empty() || filter == "." || filter == "all") {
        runInOwnProcess(arguments, "^BM_MemoryPerClient/");
        benchmark::RunSpecifiedBenchmarks(&reporter, "-^BM_MemoryPerClient/");
    } else {
        benchmark::RunSpecifiedBenchmarks(&reporter);
    }
    reporter.PrintSummary();
    benchmark::Shutdown();
    return 0;
}
