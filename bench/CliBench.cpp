// The command line as a shell runs it: each iteration starts the built
// `vexelwork` as a process of its own and waits for it. Times the start-up
// of calls that do almost nothing (--version, and dump and export of a
// small sample) and dump and export of generated designs of 1,000, 10,000
// and 50,000 objects (bench/BigDesign.h, written once per run). Reports the
// child's peak resident memory (getrusage of the child, max over the
// iterations) and its CPU time besides the wall time.
//
//     build/bench/bench/vx_bench_cli
//     build/bench/bench/vx_bench_cli --benchmark_filter=Dump/50000
//     VX_BENCH_VEXELWORK=/path/to/other/vexelwork build/bench/bench/vx_bench_cli
//
// Output goes to /dev/null (dump) or a file in the run's temporary folder
// (export).
#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"

#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench/BigDesignFile.h"
#include "shapes/ShapeClasses.h"
#include "uml/UmlClasses.h"

extern char** environ;

namespace {

std::string Program() {
    const char* other = std::getenv("VX_BENCH_VEXELWORK");
    return other && *other ? other : VEXELWORK_BINARY;
}

struct Child {
    int status = -1;
    double maxRssMb = 0;
    double cpuMs = 0;
};

// Runs the program with `args`, stdout to /dev/null; stderr stays.
Child Run(const std::vector<std::string>& args) {
    const std::string program = Program();
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    Child c;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        struct rusage ru {};
        if (wait4(pid, &status, 0, &ru) == pid) {
            c.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            c.maxRssMb = double(ru.ru_maxrss) / 1024.0;
            c.cpuMs = (double(ru.ru_utime.tv_sec) + double(ru.ru_stime.tv_sec)) * 1e3 +
                      (double(ru.ru_utime.tv_usec) + double(ru.ru_stime.tv_usec)) / 1e3;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return c;
}

void Measure(benchmark::State& state, const std::vector<std::string>& args) {
    double rss = 0, cpu = 0;
    for (auto _ : state) {
        const Child c = Run(args);
        if (c.status != 0) {
            state.SkipWithError(("vexelwork exited with " + std::to_string(c.status)).c_str());
            return;
        }
        rss = std::max(rss, c.maxRssMb);
        cpu += c.cpuMs;
    }
    state.counters["max_rss_MB"] = rss;
    state.counters["cpu_ms"] = cpu / double(std::max<int64_t>(1, state.iterations()));
}

std::string Sample(const char* name) { return std::string(VX_SAMPLES_DIR) + "/" + name; }

void BM_StartVersion(benchmark::State& state) { Measure(state, {"--version"}); }

void BM_StartDump(benchmark::State& state) { Measure(state, {"dump", Sample("welcome.vxw")}); }

void BM_StartExport(benchmark::State& state) {
    Measure(state, {"export", Sample("welcome.vxw"), vxbench::BenchDir() + "/welcome.vxw"});
}

// An image export needs a GUI application (fonts): shown for comparison.
void BM_StartExportPng(benchmark::State& state) {
    Measure(state, {"export", Sample("welcome.vxw"), vxbench::BenchDir() + "/welcome.png"});
}

void BM_Dump(benchmark::State& state) {
    Measure(state, {"dump", vxbench::BigDesignFile(int(state.range(0)))});
}

void BM_ExportVxw(benchmark::State& state) {
    Measure(state, {"export", vxbench::BigDesignFile(int(state.range(0))), vxbench::BenchDir() + "/out.vxw"});
}

void Start(benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0); }

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(BM_StartVersion)->Apply(Start);
BENCHMARK(BM_StartDump)->Apply(Start);
BENCHMARK(BM_StartExport)->Apply(Start);
BENCHMARK(BM_StartExportPng)->Apply(Start);
BENCHMARK(BM_Dump)->Apply(Sizes);
BENCHMARK(BM_ExportVxw)->Apply(Sizes);

int main(int argc, char** argv) { return vxbench::RunBenchmarks<QGuiApplication>(argc, argv); }
