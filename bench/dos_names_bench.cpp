// How long DOS takes to see a large host folder for the first time in a run (as at
// start-up, when the program lists its own folder, and in the file selector): 10000
// long names that all need an alias against 10000 names that fit 8.3.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos/names.h"

namespace {

constexpr int names_in_folder = 10000;

// A folder under the temporary folder filled once per kind, removed at the end.
struct NameFolder {
    std::string path;
    explicit NameFolder(bool long_names) {
        char pattern[] = "/tmp/qmx_bench_names_XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        path = pattern;
        for (int i = 0; i < names_in_folder; ++i) {
            char name[64];
            if (long_names) std::snprintf(name, sizeof name, "a picture with a long name %d.pcx", i);
            else std::snprintf(name, sizeof name, "P%07d.PCX", i);
            if (std::FILE* f = std::fopen((path + "/" + name).c_str(), "wb")) std::fclose(f);
            else std::abort();
        }
    }
    ~NameFolder() { std::filesystem::remove_all(path); }
};

void list_fresh(benchmark::State& state, const NameFolder& folder) {
    std::vector<dos::detail::HostEntry> entries;
    for (auto _ : state) {
        dos::detail::forget_aliases();  // every name is new, as in a new run
        if (!dos::detail::list_folder(folder.path, folder.path, entries)) state.SkipWithError("cannot list");
        benchmark::DoNotOptimize(entries.data());
    }
    state.counters["names"] = static_cast<double>(entries.size());
}

void BM_ListFolder10000LongNames(benchmark::State& state) {
    static NameFolder folder(true);
    list_fresh(state, folder);
}
BENCHMARK(BM_ListFolder10000LongNames)->Unit(benchmark::kMillisecond);

void BM_ListFolder10000ShortNames(benchmark::State& state) {
    static NameFolder folder(false);
    list_fresh(state, folder);
}
BENCHMARK(BM_ListFolder10000ShortNames)->Unit(benchmark::kMillisecond);

}  // namespace
