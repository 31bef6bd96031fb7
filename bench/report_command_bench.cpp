// The report commands at their largest, 32,767 days: the whole command from
// its arguments to the last byte written (to /dev/null), in a directory
// without data files. Aims: the chart as text and as JSON under 20 ms, the
// critical days as an iCalendar file under 15 ms; and, for the KV45 program
// itself, a peak resident memory under 5 MB for any range (the counter
// peak_MB of the Peak benchmarks, from the kernel's count of the child).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "pty_child.h"
#include "reports/report_command.h"

namespace {

using namespace kv;

// A fresh directory without data files, as the current one, for its life.
class EmptyDirectory {
 public:
  EmptyDirectory()
      : dir_(std::filesystem::temp_directory_path() /
             ("kv-report-bench-" + std::to_string(getpid()))),
        previous_(std::filesystem::current_path()) {
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
  }
  ~EmptyDirectory() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(dir_);
  }

 private:
  std::filesystem::path dir_, previous_;
};

void run_command(benchmark::State& state, const std::vector<std::string>& args) {
  const EmptyDirectory dir;
  const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  std::FILE* err = std::fopen("/dev/null", "w");
  const ReportEnvironment env{{6, 7, 1995}, "19950607T120000Z", ""};
  for (auto _ : state) {
    if (run_report_command(args, env, null_fd, err) != 0) state.SkipWithError("the command failed");
  }
  std::fclose(err);
  ::close(null_fd);
}

// KV45 itself, its output to /dev/null: the peak resident set of the child.
void peak_memory(benchmark::State& state, const std::vector<std::string>& args) {
  const EmptyDirectory dir;
  const std::string program = bench::sibling("KV45");
  long peak_kb = 0;
  for (auto _ : state) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int null_fd = ::open("/dev/null", O_WRONLY);
      ::dup2(null_fd, STDOUT_FILENO);
      std::vector<char*> argv{const_cast<char*>("KV45")};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(program.c_str(), argv.data());
      ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("KV45 failed");
    peak_kb = std::max(peak_kb, usage.ru_maxrss);
  }
  state.counters["peak_MB"] = double(peak_kb) / 1024.0;
}

const std::vector<std::string> kPerson = {"--name", "Ada Lovelace", "--born", "1815-12-10",
                                          "--from", "1995-06-09",   "--days", "32767"};

// Puts the command's name first, then the person's options, then the extra ones: "critical-days"
// with "--format", "ics" gives 1 + 8 + 2 = 11 strings.
std::vector<std::string> command(const char* name, std::vector<std::string> more) {
  std::vector<std::string> args = {name};
  args.insert(args.end(), kPerson.begin(), kPerson.end());
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

void BM_CriticalDaysText32767Days(benchmark::State& state) {
  run_command(state, command("critical-days", {}));
}
BENCHMARK(BM_CriticalDaysText32767Days)->Unit(benchmark::kMillisecond);

void BM_CriticalDaysCalendar32767Days(benchmark::State& state) {
  run_command(state, command("critical-days", {"--format", "ics"}));
}
BENCHMARK(BM_CriticalDaysCalendar32767Days)->Unit(benchmark::kMillisecond);

void BM_CriticalDaysJson32767Days(benchmark::State& state) {
  run_command(state, command("critical-days", {"--format", "json"}));
}
BENCHMARK(BM_CriticalDaysJson32767Days)->Unit(benchmark::kMillisecond);

void BM_ChartText32767Days(benchmark::State& state) {
  run_command(state, command("chart", {}));
}
BENCHMARK(BM_ChartText32767Days)->Unit(benchmark::kMillisecond);

void BM_ChartTextWithCover32767Days(benchmark::State& state) {
  run_command(state, command("chart", {"--cover"}));
}
BENCHMARK(BM_ChartTextWithCover32767Days)->Unit(benchmark::kMillisecond);

void BM_ChartJson32767Days(benchmark::State& state) {
  run_command(state, command("chart", {"--format", "json"}));
}
BENCHMARK(BM_ChartJson32767Days)->Unit(benchmark::kMillisecond);

void BM_ChartCsv32767Days(benchmark::State& state) {
  run_command(state, command("chart", {"--format", "csv"}));
}
BENCHMARK(BM_ChartCsv32767Days)->Unit(benchmark::kMillisecond);

void BM_PeakChartText32767Days(benchmark::State& state) {
  peak_memory(state, command("chart", {"--cover"}));
}
BENCHMARK(BM_PeakChartText32767Days)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PeakChartJson32767Days(benchmark::State& state) {
  peak_memory(state, command("chart", {"--format", "json"}));
}
BENCHMARK(BM_PeakChartJson32767Days)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PeakCriticalDaysCalendar32767Days(benchmark::State& state) {
  peak_memory(state, command("critical-days", {"--format", "ics"}));
}
BENCHMARK(BM_PeakCriticalDaysCalendar32767Days)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PeakChartOneDay(benchmark::State& state) {
  peak_memory(state, {"chart", "--name", "Ada", "--born", "1815-12-10", "--days", "1"});
}
BENCHMARK(BM_PeakChartOneDay)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
