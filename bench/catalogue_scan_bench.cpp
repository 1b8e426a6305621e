// get_installed_apps over a generated machine hive: 1,000 entries, each with an install folder of
// three executables, the main one carrying its own icon. Reports ms per scan and per entry.
#include "catalogue/registry_scan.h"
#include "platform/linux/registry_store.h"
#include "platform/registry_value.h"

#include "../tests/catalogue/catalogue_fixtures.h"

#include <benchmark/benchmark.h>

using namespace vantrel;

namespace {

constexpr int entry_count = 1000;

void scan(benchmark::State& state)
{
    fixture::TempFolder dir;
    fixture::ScopedEnv home("HOME", dir / "home");
    fixture::ScopedEnv data_home("XDG_DATA_HOME", dir / "home/.local/share");
    auto main_exe = fixture::pe_image(fixture::windows_gui,
        fixture::resource_section(0x1000, { { 3, { { 1, fixture::icon_dib(32, 10, 20, 30, 0) } } }, { 14, { { 1, fixture::icon_group({ { 32, 1 } }) } } } }));
    auto console_exe = fixture::pe_image(fixture::windows_console);
    auto helper_exe = fixture::pe_image(fixture::windows_gui);

    std::string const view = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
    std::vector<platform::HiveKey> keys;
    for (int i = 0; i < entry_count; ++i) {
        std::string name = "Product " + std::to_string(i);
        std::string folder = dir / ("apps/" + std::to_string(i));
        fixture::write_bytes(folder + "/product.exe", main_exe);
        fixture::write_bytes(folder + "/product-cli.exe", console_exe);
        fixture::write_bytes(folder + "/helper.exe", helper_exe);
        keys.push_back({ view + "{" + std::to_string(i) + "}",
            {
                { "DisplayName", platform::string_value(name) },
                { "DisplayVersion", platform::string_value("1.0." + std::to_string(i)) },
                { "Publisher", platform::string_value("Bench Co") },
                { "InstallLocation", platform::string_value(folder) },
                { "DisplayIcon", platform::string_value("\"" + folder + "/product.exe\",0") },
                { "UninstallString", platform::string_value("\"" + folder + "/product.exe\" /uninstall") },
            } });
    }
    if (!platform::write_hive_file(dir / "registry", platform::Hive::LocalMachine, keys).ok()) {
        state.SkipWithError("could not write the hive");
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
    if (found != entry_count)
        state.SkipWithError("the scan did not find every entry");
    state.counters["entries"] = static_cast<double>(found);
    // Shown as the time per entry.
    state.counters["per_entry"] = benchmark::Counter(static_cast<double>(entry_count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}

BENCHMARK(scan)->Unit(benchmark::kMillisecond)->MinTime(3.0);

BENCHMARK_MAIN();
