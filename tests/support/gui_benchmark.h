#pragma once
// The main of a benchmark program that shows widgets: the process is isolated
// from the real home and data folders, one QApplication is made, then `setUp`
// runs and after it every benchmark of the program.

#include "tests/support/isolated_environment.h"

#include <benchmark/benchmark.h>
#include <QApplication>

#include <functional>

namespace quarn::test {

inline int runGuiBenchmarks(int argc, char** argv, const std::function<void()>& setUp = {}) {
    isolateProcess();
    QApplication app(argc, argv);
    if (setUp) setUp();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace quarn::test
