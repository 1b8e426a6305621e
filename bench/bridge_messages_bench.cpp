// A page's message judged by the bridge: an ordinary call, and the ones it must refuse or take
// without holding up the UI thread (over the size limit, nested 48,000 deep, 60,000 keys in one object).
#include "shell/bridge.h"
#include "shell/call_limits.h"

#include <benchmark/benchmark.h>

using namespace vantrel;

namespace {

std::string many_keys_message()
{
    std::string message = R"({"cmd":"greet","args":{"name":"a")";
    for (int i = 0; message.size() < max_call_bytes - 32; ++i)
        message += ",\"k" + std::to_string(i) + "\":0";
    return message + "}}";
}

void judge(benchmark::State& state, std::string const& message)
{
    for (auto _ : state) {
        auto call = admit_call(message, "main", platform::PageSource::AssetTable);
        benchmark::DoNotOptimize(call);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * message.size()));
}

void BM_OrdinaryCall(benchmark::State& state)
{
    judge(state, R"({"cmd":"launch_app","args":{"appKey":"k","installLocation":"C:\\Program Files\\A","appName":"A"}})");
}

void BM_TextAtTheSizeLimit(benchmark::State& state)
{
    judge(state, R"({"cmd":"write_log","args":{"level":"ERROR","location":"x","message":")" + std::string(max_call_bytes - 80, 'm') + "\"}}");
}

// As the web view hands it over: cut short after the limit.
void BM_OverTheSizeLimit(benchmark::State& state)
{
    judge(state, R"({"cmd":"greet","args":{"name":")" + std::string(max_call_bytes + 1, 'a') + "\"}}");
}

void BM_Nested48000Deep(benchmark::State& state)
{
    judge(state, R"({"cmd":"greet","args":{"name":"a","x":)" + std::string(48000, '[') + std::string(48000, ']') + "}}");
}

void BM_ManyKeysAtTheSizeLimit(benchmark::State& state)
{
    judge(state, many_keys_message());
}

}

BENCHMARK(BM_OrdinaryCall);
BENCHMARK(BM_TextAtTheSizeLimit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverTheSizeLimit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Nested48000Deep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ManyKeysAtTheSizeLimit)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
