// Times the home browser's start-up load (every client folder read into a
// sorted column) against a plain loop that reads the same client files' bytes,
// for growing numbers of clients, each with 2 bike frames of 3 sessions.
//
// Run it with QT_QPA_PLATFORM=offscreen; it writes its data below a temporary
// home and removes it afterwards.

#include "core/app/global_data.h"
#include "core/records/bike_frame.h"
#include "core/records/session.h"
#include "core/records/user_client.h"
#include "shell/home_screen.h"
#include "tests/support/isolated_environment.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QFile>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using quarn::BikeFrame;
using quarn::Session;
using quarn::UserClient;

// The bytes a record writes, with "@N@" standing for the client number.
std::string recordText(KZ::serializable_base& record, const fs::path& scratch) {
    record.set_file_name((scratch / "template").string());
    if (!record.write_file().is_okay()) std::abort();
    std::ifstream in(scratch / "template", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string numbered(std::string text, int number) {
    const std::string mark = "@N@";
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark)) {
        text.replace(at, mark.size(), std::to_string(number));
    }
    return text;
}

// One data root of `clients` client folders below its own home.
struct DataSet {
    fs::path home;
    std::vector<std::string> clientFiles;
};

DataSet makeDataSet(const fs::path& parent, int clients) {
    DataSet set{parent / ("home-" + std::to_string(clients)), {}};
    const fs::path root = set.home / "Quarn_Data_V7";
    fs::create_directories(root);

    UserClient client;
    client.firstName = "First@N@";
    client.lastName = "Last@N@";
    client.email = "client@N@@example.org";
    client.birthday = QDate(1980, 1, 1);
    BikeFrame frame(&client);
    frame.setMake("Make@N@");
    frame.setModel("Model");
    frame.setYear(2020);
    Session session(&frame, &client);
    session.title = "Fit @N@";
    const std::string clientText = recordText(client, parent);
    const std::string frameText = recordText(frame, parent);
    const std::string sessionText = recordText(session, parent);

    for (int n = 0; n < clients; ++n) {
        // Scattered names, so the column's sorted insertion is not handed a sorted list.
        const int key = static_cast<int>((n * 7919L) % clients);
        const fs::path folder = root / ("client" + std::to_string(n) + "@example.org");
        fs::create_directories(folder);
        std::ofstream(folder / "info.client", std::ios::binary) << numbered(clientText, key);
        set.clientFiles.push_back((folder / "info.client").string());
        for (int f = 0; f < 2; ++f) {
            const fs::path frameFolder = folder / ("frame" + std::to_string(f));
            fs::create_directories(frameFolder);
            std::ofstream(frameFolder / "info.bike", std::ios::binary) << numbered(frameText, f);
            for (int s = 0; s < 3; ++s) {
                const fs::path sessionFolder = frameFolder / ("session" + std::to_string(s));
                fs::create_directories(sessionFolder);
                std::ofstream(sessionFolder / "info.session", std::ios::binary) << numbered(sessionText, s);
            }
        }
    }
    return set;
}

const DataSet& dataSet(int clients) {
    static const fs::path parent = [] {
        const fs::path folder = fs::temp_directory_path() / ("quarn-bench-home-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(fs::temp_directory_path() / ("quarn-bench-home-" + std::to_string(::getpid())), ignored);
        });
        return folder;
    }();
    static std::map<int, DataSet> sets;
    auto found = sets.find(clients);
    if (found == sets.end()) found = sets.emplace(clients, makeDataSet(parent, clients)).first;
    return found->second;
}

void BM_HomeScreenLoad(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    const DataSet& set = dataSet(clients);
    qputenv("HOME", QByteArray::fromStdString(set.home.string()));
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
    const int clients = static_cast<int>(state.range(0));
    const DataSet& set = dataSet(clients);
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (const std::string& path : set.clientFiles) {
            std::ifstream in(path, std::ios::binary);
            std::stringstream content;
            content << in.rdbuf();
            bytes += content.str().size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetComplexityN(clients);
}

BENCHMARK(BM_HomeScreenLoad)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_PlainReadOfClientFiles)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

int main(int argc, char** argv) {
    quarn::test::isolateProcess();  // offscreen, and HOME and XDG_* away from the real ones
    QApplication app(argc, argv);
    quarn::GlobalData::instance();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
