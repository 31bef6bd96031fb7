// The PDF printer: the largest chart (32,767 days, single spacing, 66 lines
// a page) printed through KV45_LPT1=pdf:DIR, time and peak memory; a one-page
// forecast from its first byte to the finished file, in a fresh process as
// KV45MOD2 is one (so the start of the PDF printer program counts).
// Each run is a child process, so its peak memory is its own; the PDF
// printer program it starts is counted apart, and both together.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "bench/chart_request.h"
#include "bench/printing_host.h"
#include "platform/printer_device.h"
#include "printouts/printed_chart.h"
#include "ui/console.h"
#include "ui/print_channel.h"

namespace {

using namespace kv;
using Clock = std::chrono::steady_clock;

std::string make_work_dir() {
  std::string tmpl = std::filesystem::temp_directory_path() / "kv-pdf-bench-XXXXXX";
  return ::mkdtemp(tmpl.data());
}

struct ChildRun {
  double seconds = 0;
  double peak_rss_mb = 0;          // the printing program's own
  double printer_peak_rss_mb = 0;  // the PDF printer program's
  bool ok = false;
};

// Runs `job` in a child process in `dir`: its wall time and the peak memory
// of the child and of the processes it started (the PDF printer).
ChildRun run_in_child(const std::string& dir, const std::function<bool()>& job) {
  int peaks[2];
  if (::pipe(peaks) != 0) return {};
  const auto start = Clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(peaks[0]);
    if (::chdir(dir.c_str()) != 0) ::_exit(2);
    const bool ok = job();
    rusage self{}, children{};
    ::getrusage(RUSAGE_SELF, &self);
    ::getrusage(RUSAGE_CHILDREN, &children);
    const long kb[2] = {self.ru_maxrss, children.ru_maxrss};
    const bool told = ::write(peaks[1], kb, sizeof kb) == ssize_t(sizeof kb);
    ::_exit(ok && told ? 0 : 1);
  }
  ::close(peaks[1]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ChildRun run;
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  long kb[2] = {0, 0};
  run.ok = ::read(peaks[0], kb, sizeof kb) == ssize_t(sizeof kb) && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
  ::close(peaks[0]);
  run.peak_rss_mb = double(kb[0]) / 1024.0;
  run.printer_peak_rss_mb = double(kb[1]) / 1024.0;
  return run;
}

void report_peaks(benchmark::State& state, const ChildRun& run) {
  state.counters["peak_rss_MB"] = run.peak_rss_mb;
  state.counters["pdf_printer_peak_rss_MB"] = run.printer_peak_rss_mb;
  state.counters["both_peak_rss_MB"] = run.peak_rss_mb + run.printer_peak_rss_mb;
}

std::size_t pdf_bytes_in(const std::string& dir) {
  std::size_t bytes = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) bytes += e.file_size();
  std::filesystem::remove_all(dir);
  return bytes;
}

bool print_largest_chart() {
  bench::PrintingHost host;
  PrintChannel printer(host);
  const ChartRequest request = bench::chart_request(32767);
  PrintJob job{.printer = printer, .request = request, .today = host.today()};
  print_chart(job);
  printer.finish();
  return true;
}

void PdfLargestChart(benchmark::State& state) {
  const std::string dir = make_work_dir();
  std::ofstream(dir + "/NUMLINES.DAT") << "66" << std::string(126, ' ');
  std::ofstream(dir + "/TYPESTYL.DAT") << "6" << std::string(127, ' ');
  ::setenv("KV45_LPT1", "pdf:out", 1);
  ChildRun run;
  std::size_t bytes = 0;
  for (auto _ : state) {
    run = run_in_child(dir, print_largest_chart);
    if (!run.ok) state.SkipWithError("the chart did not print");
    state.SetIterationTime(run.seconds);
    bytes = pdf_bytes_in(dir + "/out");
  }
  report_peaks(state, run);
  state.counters["pdf_MB"] = double(bytes) / 1e6;
  std::filesystem::remove_all(dir);
}
BENCHMARK(PdfLargestChart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The forecast's printed page: the heading KV45 prints, then the reading
// and the form feed from KV45MOD2, ended at the device.
bool print_forecast_page() {
  std::string page = "\r\n\r\n\r\n                          DAILY FORECAST FOR ADA LOVELACE\r\n";
  page += "\r\n                          BIRTHDATE: 10 DECEMBER, 1815\r\n\r\n";
  page += "                          DATE: 24 DECEMBER, 2026\r\n\r\n";
  for (int i = 0; i < 17; ++i)
    page += i % 6 == 5 ? "\r\n" : "          A STEADY DAY FOR WORK AND FOR PLAY WITH FRIENDS\r\n";
  page += "\f";
  PrinterDevices devices;
  return devices.send(1, page) && devices.finish(1);
}

void PdfForecastPageFreshProcess(benchmark::State& state) {
  const std::string dir = make_work_dir();
  ::setenv("KV45_LPT1", "pdf:out", 1);
  ChildRun run;
  for (auto _ : state) {
    run = run_in_child(dir, print_forecast_page);
    if (!run.ok) state.SkipWithError("the forecast did not print");
    state.SetIterationTime(run.seconds);
    pdf_bytes_in(dir + "/out");
  }
  report_peaks(state, run);
  std::filesystem::remove_all(dir);
}
BENCHMARK(PdfForecastPageFreshProcess)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
