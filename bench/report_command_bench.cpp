// The report commands at their largest: critical days and the chart as text
// over 32,767 days, the whole command from its arguments to the last byte
// written (to /dev/null), in a directory without data files. Aim: each under
// 50 ms.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "reports/report_command.h"

namespace {

using namespace kv;

void run_command(benchmark::State& state, const std::vector<std::string>& args) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("kv-report-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  std::FILE* err = std::fopen("/dev/null", "w");
  const ReportEnvironment env{{6, 7, 1995}, "19950607T120000Z", ""};
  for (auto _ : state) {
    if (run_report_command(args, env, null_fd, err) != 0) state.SkipWithError("the command failed");
  }
  std::fclose(err);
  ::close(null_fd);
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(dir);
}

const std::vector<std::string> kPerson = {"--name", "Ada Lovelace", "--born", "1815-12-10",
                                          "--from", "1995-06-09",   "--days", "32767"};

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

}  // namespace

BENCHMARK_MAIN();
