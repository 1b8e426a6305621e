// get_installed_apps over the generated machine of tests/catalogue/scan_fixture.h: 1,000 entries, each
// with an install folder of three executables, the main one carrying its own icon. Reports ms per scan
// and per entry.
#include "catalogue/registry_scan.h"
#include "platform/linux/registry_store.h"

#include "../tests/catalogue/scan_fixture.h"

#include <benchmark/benchmark.h>

using namespace vantrel;

namespace {

constexpr int entry_count = 1000;

void scan(benchmark::State& state)
{
    fixture::TempFolder dir;
    fixture::ScopedEnv home("HOME", dir / "home");
    fixture::ScopedEnv data_home("XDG_DATA_HOME", dir / "home/.local/share");
    auto found_by_fixture = fixture::write_scan_fixture(dir.str(), entry_count);
    if (!found_by_fixture) {
        state.SkipWithError("could not write the hives");
        return;
    }
    platform::RegistryStore store(dir / "registry");
    auto no_log = [](std::string_view, std::string_view, std::string_view) { };

    std::size_t found = 0;
    for (auto _ : state) {
        auto apps = get_installed_apps(store, no_log);
        found = apps.size();
        benchmark::DoNotOptimize(apps);
    }
    if (static_cast<int>(found) != *found_by_fixture)
        state.SkipWithError("the scan did not find every entry");
    state.counters["entries"] = static_cast<double>(found);
    // Shown as the time per entry.
    state.counters["per_entry"] = benchmark::Counter(static_cast<double>(entry_count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}

BENCHMARK(scan)->Unit(benchmark::kMillisecond)->MinTime(3.0);

BENCHMARK_MAIN();
