// Reading and writing a record the size of a full motion-capture file (70,000 lines),
// with a plain std::getline loop over the same file as the yardstick. Reading must
// grow linearly with the file and keep at least a tenth of the yardstick's speed.

#include "foundation/deserializer_xml.h"
#include "foundation/fstream8.h"
#include "foundation/serializable.h"
#include "foundation/serializer_xml.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <string_view>

namespace {

// Frames of a motion capture: six lines each.
class MotionRecord : public KZ::serializable_base {
public:
    // Whole frames only: 70000 lines gives 11666 frames, because integer division drops the
    // remainder.
    explicit MotionRecord(int lines) : KZ::serializable_base("motion"), frames_(lines / 6) {}

    // Writes a list of frames, each with t, x, y and z. The loop stops after the first end_object
    // that reports a failure, and that status is returned. The status of end_list is not checked.
    KZ::status serialize(KZ::serializer& out) const override {
        KZ::status s = out.begin_list("frames");
        for (int i = 0; i < frames_ && s.is_okay(); ++i) {
            out.begin_object("frame");
            out.value_int("t", i);
            out.value_real("x", 0.001 * i, std::ios::fixed, 6);
            out.value_real("y", -0.5 + 1e-4 * i, std::ios::fixed, 6);
            out.value_real("z", 1.25, std::ios::fixed, 6);
            s = out.end_object();
        }
        out.end_list();
        return s;
    }
    // The benchmarks read tokens straight from the reader, so deserializing does nothing here.
    KZ::status deserialize(KZ::deserializer&) override { return KZ::status_okay; }

private:
    int frames_;
};

// One folder per process, named with a random suffix so runs do not share files. The
// function-local static creates it on the first call, and main removes it at the end.
std::filesystem::path folder() {
    static const std::filesystem::path path = [] {
        std::random_device random;
        auto p = std::filesystem::temp_directory_path() / ("quarn-bench-" + std::to_string(random()));
        std::filesystem::create_directories(p);
        return p;
    }();
    return path;
}

// Written once per size, with CR LF line ends as record files carry.
std::string record_file(int lines) {
    // The line count is part of the name, so each size is written only once and is reused by every
    // benchmark and repetition that asks for it.
    const std::string path = (folder() / ("motion" + std::to_string(lines) + ".xml")).string();
    if (!std::filesystem::exists(path)) {
        KZ::text_filebuf file;
        file.open(path, std::ios::out | std::ios::trunc);
        std::ostream out(&file);
        KZ::serializer_XML writer(&out);
        writer.object("motion", MotionRecord(lines));
        out.flush();
        file.close();
    }
    return path;
}

// Each iteration reopens the file with trunc and writes the whole record again, so every pass
// writes from an empty file.
void Write(benchmark::State& state) {
    const MotionRecord record(static_cast<int>(state.range(0)));
    const std::string path = (folder() / "written.xml").string();
    for (auto _ : state) {
        KZ::text_filebuf file;
        file.open(path, std::ios::out | std::ios::trunc);
        std::ostream out(&file);
        KZ::serializer_XML writer(&out);
        benchmark::DoNotOptimize(writer.object("motion", record));
        out.flush();
        file.close();
    }
    // Throughput is the number of iterations times the size of the written file. For example, 10
    // iterations of a 3 MB file count as 30 MB.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
}

// Reads the tokens as records do: views of their names and values.
void Read(benchmark::State& state) {
    const std::string path = record_file(static_cast<int>(state.range(0)));
    std::int64_t tokens = 0;
    for (auto _ : state) {
        // The file is opened in binary mode, so the reader itself sees the CR LF line ends.
        KZ::ifstream8 in(path, std::ios::binary);  // as records are read
        KZ::deserializer_XML reader(&in);
        std::string_view name, value;
        while (reader.next_token_view(name, value) != KZ::token_end) ++tokens;
    }
    benchmark::DoNotOptimize(tokens);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
    // Together with Complexity(oN) at registration, this fits the time of the 7000, 70000 and
    // 700000-line runs against the line count to check for linear growth.
    state.SetComplexityN(state.range(0));
}

// The same with names and values copied into strings, as older readers take them.
void ReadCopies(benchmark::State& state) {
    const std::string path = record_file(static_cast<int>(state.range(0)));
    std::int64_t tokens = 0;
    for (auto _ : state) {
        KZ::ifstream8 in(path, std::ios::binary);
        KZ::deserializer_XML reader(&in);
        KZ::string8 name, value;
        while (reader.next_token(name, value) != KZ::token_end) ++tokens;
    }
    benchmark::DoNotOptimize(tokens);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
}

// The yardstick: a text-mode getline loop over the same file. Summing the line lengths keeps the
// loop from being optimised away.
void Getline(benchmark::State& state) {
    const std::string path = record_file(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line)) bytes += line.size();
    }
    benchmark::DoNotOptimize(bytes);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
}

BENCHMARK(Write)->Arg(70000)->Unit(benchmark::kMillisecond);
// Only Read runs at three sizes; the other benchmarks run at 70000 lines only. Run names such as
// Read/70000 are the keys PrintSummary looks up.
BENCHMARK(Read)->Arg(7000)->Arg(70000)->Arg(700000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(ReadCopies)->Arg(70000)->Unit(benchmark::kMillisecond);
BENCHMARK(Getline)->Arg(70000)->Unit(benchmark::kMillisecond);

// Prints the two figures the reading speed is judged by, and their ratio.
class ThroughputReporter : public benchmark::ConsoleReporter {
public:
    // Records each run's bytes_per_second under its name, then prints as usual. A later run with
    // the same name replaces the earlier rate.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const auto found = run.counters.find("bytes_per_second");
            if (found != run.counters.end()) rates_[run.benchmark_name()] = found->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints nothing unless both the Read/70000 and Getline/70000 rates were recorded, for example
    // when a filter skipped one of them. A reader at 50 MB/s against a getline loop at 400 MB/s
    // gives a ratio of 0.125, which is above the required tenth.
    void PrintSummary() const {
        const auto read = rates_.find("Read/70000");
        const auto getline = rates_.find("Getline/70000");
        if (read == rates_.end() || getline == rates_.end()) return;
        std::cout << "70,000-line record: reader " << read->second / 1e6 << " MB/s, getline loop "
                  << getline->second / 1e6 << " MB/s, ratio " << read->second / getline->second << '\n';
        const auto copies = rates_.find("ReadCopies/70000");
        if (copies != rates_.end())
            std::cout << "with copied names and values: ratio " << copies->second / getline->second << '\n';
    }

private:
    std::map<std::string, double> rates_;
};

}  // namespace

// The summary is printed after all runs. The folder is removed last; folder() creates it first if
// no benchmark ran.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    ThroughputReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary();
    std::filesystem::remove_all(folder());
    return 0;
}
