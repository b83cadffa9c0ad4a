// The headless host's script: what reading and running it costs per frame, against no script.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/host/host_script.h"

namespace {

constexpr long long kFrames = 100000;

void RegisterNop() {
    eng::HostScript::RegisterCommand("nop", [](const std::vector<std::string>&, bool) { return std::string(); });
}

std::string OneLinePerFrame(long long lines) {
    std::string text;
    for (long long f = 1; f <= lines; ++f) text += "@" + std::to_string(f) + " nop\n";
    return text;
}

void RunScript(benchmark::State& state, const std::string& text) {
    RegisterNop();
    for (auto _ : state) {
        eng::HostScript s;
        std::string err;
        if (!s.Parse(text, err)) state.SkipWithError(err.c_str());
        for (long long f = 1; f <= kFrames; ++f) s.RunDue(f, static_cast<double>(f - 1) / 60.0);
        benchmark::DoNotOptimize(s.Finished());
    }
}

// baseline: 100,000 frames with an empty script
void BM_ScriptNone(benchmark::State& state) { RunScript(state, ""); }
// 100,000 frames, one line due in each
void BM_ScriptOneLinePerFrame(benchmark::State& state) {
    static const std::string text = OneLinePerFrame(kFrames);
    RunScript(state, text);
}

BENCHMARK(BM_ScriptNone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScriptOneLinePerFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
