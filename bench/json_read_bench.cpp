// The shared JSON read against a bare parse of the same bytes (nlohmann's sorted tree) and
// against nlohmann's own parse into an order-keeping tree, on one object of many keys (a tile
// padded with members, a store reply of many records).
#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/data/json_read.h"

namespace {

std::string ManyKeys(int n) {
    std::string text = R"({"Name":"t","Type":"Run")";
    for (int i = 0; i < n; ++i) text += ",\"extra" + std::to_string(i) + "\":\"" + std::to_string(i) + "\"";
    return text + "}";
}

void BM_BareParse(benchmark::State& state) {
    const std::string text = ManyKeys(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_SharedRead(benchmark::State& state) {
    const std::string text = ManyKeys(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(eng::ReadJson(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_OrderedTreeParse(benchmark::State& state) {
    const std::string text = ManyKeys(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::ordered_json::parse(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

}  // namespace

// BM_SharedRead/80000 against BM_SharedRead/8000: the read grows with the object's size (the
// goal is within 15 times for ten times the keys)
BENCHMARK(BM_BareParse)->Arg(8000)->Arg(80000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SharedRead)->Arg(8000)->Arg(80000)->Unit(benchmark::kMillisecond);
// quadratic: 80,000 keys take seconds, so only the smaller size runs by default
BENCHMARK(BM_OrderedTreeParse)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
