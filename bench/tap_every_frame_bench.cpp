// The game program run headless from the main scene for 100,000 frames with a tap on every frame,
// against the same 100,000 frames without a script, both in each iteration so the counter
// "x_plain" (the tapped run's time over the plain run's) compares runs made side by side on the
// same machine load. Handling the input queue costs per event taken, so the ratio stays small.
// Both are whole program runs, start-up included, as a tester's script run is.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 100000;

fs::path BinDir() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : self.parent_path();
}

struct Scratch {
    fs::path dir;
    Scratch() {
        std::string tmpl = (fs::temp_directory_path() / "lr-tapbench-XXXXXX").string();
        dir = mkdtemp(tmpl.data()) ? fs::path(tmpl) : fs::temp_directory_path() / "lr-tapbench";
        fs::create_directories(dir);
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// seconds the run took, or a negative number when the program failed
double TimedRun(const std::string& args) {
    const std::string cmd = (BinDir() / "lanerunner").string() + " " + args + " >/dev/null 2>&1";
    auto t0 = std::chrono::steady_clock::now();
    int status = std::system(cmd.c_str());
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? s : -1;
}

void BM_TapOnEveryFrame(benchmark::State& state) {
    Scratch scratch;
    const fs::path taps = scratch.dir / "taps.txt";
    {
        std::ofstream out(taps, std::ios::binary);
        for (int f = 1; f <= kFrames; ++f) out << '@' << f << " tap 270 480\n";
    }
    const std::string common = "--headless --start-scene main --frames " + std::to_string(kFrames) + " --data ";
    double plainTotal = 0, tappedTotal = 0;
    int run = 0;
    for (auto _ : state) {
        // fresh data folders, so both runs start as a new player's
        const std::string n = std::to_string(run++);
        double plain = TimedRun(common + (scratch.dir / ("plain" + n)).string());
        double tapped = TimedRun(common + (scratch.dir / ("tapped" + n)).string() + " --script " + taps.string());
        if (plain < 0 || tapped < 0) {
            state.SkipWithError("the game program failed");
            break;
        }
        plainTotal += plain;
        tappedTotal += tapped;
        state.SetIterationTime(tapped);
    }
    state.counters["plain_s"] = state.iterations() ? plainTotal / static_cast<double>(state.iterations()) : 0;
    state.counters["x_plain"] = plainTotal > 0 ? tappedTotal / plainTotal : 0;
}

BENCHMARK(BM_TapOnEveryFrame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
