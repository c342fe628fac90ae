// Time to generate the whole data tree (drawing, synthesizing, encoding and writing every file),
// against the reference of 2 seconds.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "assets/data_tree.h"

namespace {

void generateWholeTree(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "pyrelle-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    for (auto _ : state) assets::writeDataTree(folder, assets::makeImageGroups());
    std::filesystem::remove_all(folder);
    state.counters["reference_ms"] = 2000.0;
    state.SetLabel("reference: under 2000 ms per tree");
}

BENCHMARK(generateWholeTree)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
