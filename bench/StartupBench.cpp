// Start-up to the first paint of the main window, whole processes: the
// program against an empty main window linked to the same libraries. Each
// process is started with QUENDA_EXIT_AT_FIRST_PAINT=1 and timed until it
// exits; the offscreen platform is used unless QT_QPA_PLATFORM is set.

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> childEnvironment()
{
    std::vector<std::string> env;
    for (char **e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        if (entry.rfind("QUENDA_EXIT_AT_FIRST_PAINT=", 0) != 0 &&
            entry.rfind("QUENDA_SINGLE_INSTANCE=", 0) != 0)
            env.push_back(entry);
    }
    env.emplace_back("QUENDA_EXIT_AT_FIRST_PAINT=1");
    // Another running copy on the same salon would take the start over.
    env.emplace_back("QUENDA_SINGLE_INSTANCE=0");
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        env.emplace_back("QT_QPA_PLATFORM=offscreen");
    return env;
}

// Wall time of one run of `program` to its exit, in seconds; negative when
// it could not be started or did not end normally.
double runOnce(const char *program)
{
    static const std::vector<std::string> env = childEnvironment();
    std::vector<char *> envp;
    for (const std::string &e : env)
        envp.push_back(const_cast<char *>(e.c_str()));
    envp.push_back(nullptr);
    char *argv[] = {const_cast<char *>(program), nullptr};
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, envp.data()) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_EmptyMainWindowToFirstPaint(benchmark::State &state)
{
    for (auto _ : state) {
        const double s = runOnce(QUENDA_EMPTY_WINDOW);
        if (s < 0) {
            state.SkipWithError("the empty window did not start");
            return;
        }
        state.SetIterationTime(s);
    }
}
BENCHMARK(BM_EmptyMainWindowToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_QuendaToFirstPaint(benchmark::State &state)
{
    for (auto _ : state) {
        const double s = runOnce(QUENDA_PROGRAM);
        if (s < 0) {
            state.SkipWithError("the program did not start");
            return;
        }
        state.SetIterationTime(s);
    }
}
BENCHMARK(BM_QuendaToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond);

// Both in turn within each iteration, so a change of the machine's load
// reaches both alike; `ratio` is the program's time over the empty window's.
void BM_StartupRatio(benchmark::State &state)
{
    double empty = 0;
    double program = 0;
    for (auto _ : state) {
        const double e = runOnce(QUENDA_EMPTY_WINDOW);
        const double p = runOnce(QUENDA_PROGRAM);
        if (e < 0 || p < 0) {
            state.SkipWithError("a process did not start");
            return;
        }
        empty += e;
        program += p;
        state.SetIterationTime(e + p);
    }
    state.counters["empty_ms"] = empty / double(state.iterations()) * 1e3;
    state.counters["quenda_ms"] = program / double(state.iterations()) * 1e3;
    state.counters["ratio"] = program / empty;
}
BENCHMARK(BM_StartupRatio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
