// Registry hive files, the usage store and log lines: the costs that the scan, the monitor's saves
// and the error paths pay.
#include "commands/dispatcher.h"
#include "commands/host_state.h"
#include "log/app_log.h"
#include "platform/linux/registry_store.h"
#include "platform/linux/reg_file.h"
#include "platform/registry_value.h"
#include "shell/window_state.h"
#include "usage/analytics_manager.h"
#include "usage/usage_commands.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

using namespace vantrel;
using namespace vantrel::platform;

namespace {

std::filesystem::path scratch_folder()
{
    auto pattern = (std::filesystem::temp_directory_path() / "vantrel-bench-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::temp_directory_path();
}

std::vector<HiveKey> uninstall_entries(int count)
{
    std::vector<HiveKey> keys;
    for (int i = 0; i < count; ++i) {
        auto name = "App " + std::to_string(i);
        keys.push_back({ "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{" + std::to_string(100000 + i) + "}",
            {
                { "DisplayName", string_value(name) },
                { "Publisher", string_value("Publisher " + std::to_string(i % 40)) },
                { "InstallLocation", string_value("C:\\Program Files\\" + name) },
                { "UninstallString", string_value("\"C:\\Program Files\\" + name + "\\uninstall.exe\" /S") },
                { "DisplayIcon", string_value("C:\\Program Files\\" + name + "\\app.exe,0", ValueType::ExpandString) },
                { "EstimatedSize", dword_value(static_cast<std::uint32_t>(i * 37)) },
                { "NoModify", dword_value(1) },
            } });
    }
    return keys;
}

void HiveParse(benchmark::State& state)
{
    auto text = format_hive(Hive::LocalMachine, uninstall_entries(static_cast<int>(state.range(0))));
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    for (auto _ : state)
        benchmark::DoNotOptimize(parse_hive(Hive::LocalMachine, bytes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(HiveParse)->Arg(100)->Arg(1000);

void HiveFormat(benchmark::State& state)
{
    auto keys = uninstall_entries(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(format_hive(Hive::LocalMachine, keys));
}
BENCHMARK(HiveFormat)->Arg(1000);

// Every subkey of the Uninstall key opened and one value read, as the scan does, on a store that
// has read its file already (each call still checks the file for changes).
void StoreWarmScan(benchmark::State& state)
{
    auto folder = scratch_folder();
    int count = static_cast<int>(state.range(0));
    auto keys = uninstall_entries(count);
    (void)write_hive_file(folder, Hive::LocalMachine, keys);
    RegistryStore store(folder);
    for (auto _ : state) {
        auto root = store.open_key(Hive::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall");
        for (std::uint32_t i = 0;; ++i) {
            auto name = (*root)->subkey_name(i);
            if (!name)
                break;
            auto key = store.open_key(Hive::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + *name);
            benchmark::DoNotOptimize((*key)->value("DisplayName"));
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(StoreWarmScan)->Arg(1000)->Unit(benchmark::kMillisecond);

// A store as long use leaves it; the sizes 10,000 and 50,000 in one run show whether the costs
// grow in step with the records.
AnalyticsMap usage_records(std::int64_t count)
{
    AnalyticsMap records;
    for (std::int64_t i = 0; i < count; ++i)
        records["App " + std::to_string(i)] = { 12, UtcTime::now(), 3600 };
    return records;
}

void UsageSave(benchmark::State& state)
{
    auto folder = scratch_folder();
    AnalyticsManager store(folder / "analytics.json", usage_records(state.range(0)));
    // The first save grows the heap and makes the file; the figure is what each later one costs.
    save_analytics(store);
    for (auto _ : state)
        save_analytics(store);
    std::filesystem::remove_all(folder);
}
BENCHMARK(UsageSave)->Arg(20)->Arg(500)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void UsageLoad(benchmark::State& state)
{
    auto text = format_analytics_file(usage_records(state.range(0)));
    benchmark::DoNotOptimize(parse_analytics_file(text));
    for (auto _ : state)
        benchmark::DoNotOptimize(parse_analytics_file(text));
}
BENCHMARK(UsageLoad)->Arg(500)->Arg(5000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// A file whose one record holds many members beside a file of the same size whose members are
// spread ten to a record: loading costs the same per byte however the members are grouped when
// "per_spread" stays near 1. Each iteration loads both, so the ratio holds when the machine drifts.
template<typename Load>
void wide_against_spread(benchmark::State& state, std::string const& wide, std::string const& spread, Load load)
{
    using Clock = std::chrono::steady_clock;
    Clock::duration wide_total {};
    Clock::duration spread_total {};
    for (auto _ : state) {
        auto start = Clock::now();
        benchmark::DoNotOptimize(load(wide));
        auto middle = Clock::now();
        benchmark::DoNotOptimize(load(spread));
        auto end = Clock::now();
        wide_total += middle - start;
        spread_total += end - middle;
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    state.counters["bytes"] = static_cast<double>(wide.size());
    state.counters["spread_bytes"] = static_cast<double>(spread.size());
    state.counters["per_spread"] = std::chrono::duration<double>(wide_total) / std::chrono::duration<double>(spread_total);
}

// `members` unknown members, ten to a record; then one record with as many as make a file of that size.
std::pair<std::string, std::string> wide_and_spread(std::int64_t members, std::string (*record)(std::int64_t))
{
    auto member = [](std::int64_t i) { return ",\n    \"note " + std::to_string(i) + "\": " + std::to_string(i); };
    std::string spread = "{";
    for (std::int64_t i = 0; i < members; i += 10) {
        spread += (i ? ",\n  " : "\n  ") + record(i);
        for (std::int64_t j = i; j < i + 10; ++j)
            spread += member(j);
        spread += "\n  }";
    }
    spread += "\n}";
    std::string wide = "{\n  " + record(0);
    for (std::int64_t i = 0; wide.size() + 6 < spread.size(); ++i)
        wide += member(i);
    wide += "\n  }\n}";
    return { wide, spread };
}

std::string usage_record(std::int64_t i)
{
    return "\"App " + std::to_string(i) + "\": {\n    \"launch_count\": 12,\n    \"last_launched\": null,\n    \"total_playtime_secs\": 3600";
}

std::string window_record(std::int64_t i)
{
    return "\"window " + std::to_string(i)
        + "\": {\n    \"width\": 800, \"height\": 600, \"x\": 10, \"y\": 20, \"maximized\": false, \"visible\": true, \"decorated\": true, \"fullscreen\": false";
}

void UsageLoadOneWideRecord(benchmark::State& state)
{
    auto [wide, spread] = wide_and_spread(state.range(0), usage_record);
    wide_against_spread(state, wide, spread, [](std::string const& text) { return parse_analytics_file(text); });
}
BENCHMARK(UsageLoadOneWideRecord)->Arg(40000)->Arg(80000)->UseManualTime()->Unit(benchmark::kMillisecond);

void WindowStatesOneWideRecord(benchmark::State& state)
{
    auto [wide, spread] = wide_and_spread(state.range(0), window_record);
    wide_against_spread(state, wide, spread, [](std::string const& text) { return parse_window_states(text); });
}
BENCHMARK(WindowStatesOneWideRecord)->Arg(40000)->Arg(80000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The answer's text as the bridge sends it.
class TextResponder final : public Responder {
public:
    void resolve(CommandAnswer answer) override { text = std::move(answer).text(); }
    void reject(Json error) override { text = dump_compact(error); }
    std::string text;
};

// A query as a page calls it, through the dispatcher, to the text of its answer.
void UsageQuery(benchmark::State& state, char const* command, Json const& args)
{
    HostState host;
    host.analytics_manager = std::make_shared<AnalyticsManager>("analytics.json", usage_records(state.range(0)));
    CommandBodies bodies;
    bind_usage_commands(bodies);
    Dispatcher dispatcher(std::move(bodies), host);
    auto ask = [&] {
        auto responder = std::make_shared<TextResponder>();
        dispatcher.dispatch_command({ command, args, "main", responder });
        benchmark::DoNotOptimize(responder->text);
    };
    // As for saves, the first answer grows the heap.
    ask();
    for (auto _ : state)
        ask();
}
BENCHMARK_CAPTURE(UsageQuery, get_all_app_analytics, "get_all_app_analytics", Json())
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(UsageQuery, get_app_analytics, "get_app_analytics", Json { { "appKey", "App 7" } })
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMicrosecond);



void LogLine(benchmark::State& state)
{
    auto folder = scratch_folder();
    RegistryStore registry(folder / "registry");
    AppLog log;
    SystemSources sources { &registry, [] { return std::optional<OsVersion> {}; }, [](std::string_view) { return std::optional<std::string> {}; },
        [] { return std::optional<MemoryStatus> {}; } };
    log.init(folder / "logs" / "app.log", sources);
    for (auto _ : state)
        log.write("ERROR", "launch_app", "Failed to execute application: No such file or directory (os error 2)");
    std::filesystem::remove_all(folder);
}
BENCHMARK(LogLine)->Unit(benchmark::kMicrosecond);

}

BENCHMARK_MAIN();
