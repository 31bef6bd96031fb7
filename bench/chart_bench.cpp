// The largest chart (32,767 days, single spacing) printed to a file through
// the real printer devices: time and peak memory. And the terminal output
// per line of the scrolling screen chart, rendered as the terminal host
// renders it.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/chart_request.h"
#include "bench/printing_host.h"
#include "core/calendar.h"
#include "main/main_program.h"
#include "main/screen_chart.h"
#include "platform/screen_renderer.h"
#include "printouts/printed_chart.h"
#include "ui/console.h"
#include "ui/print_channel.h"

namespace {

using namespace kv;

constexpr int16_t kLargestChart = 32767;

// The printing host whose screen goes through the terminal renderer into a
// byte count, counting the printed bytes. Every wait for a key is answered
// at once.
class BenchHost : public bench::PrintingHost {
 public:
  void present(const ScreenImage& image) override {
    terminal_bytes += renderer.frame(image).size();
  }
  void scrolled(int top, int bottom) override { renderer.scrolled(top, bottom); }
  Input wait_input(int64_t timeout_us) override {
    if (timeout_us == 0) return {};
    return {InputKind::key, " ", 0};
  }
  bool printer_send(int port, std::string_view bytes) override {
    printed_bytes += bytes.size();
    return PrintingHost::printer_send(port, bytes);
  }

  ScreenRenderer renderer;
  std::size_t printed_bytes = 0;
  std::size_t terminal_bytes = 0;
};

// Runs the benchmark in a fresh directory with its data files.
class WorkDir {
 public:
  WorkDir() : previous_(std::filesystem::current_path()) {
    std::string tmpl = std::filesystem::temp_directory_path() / "kv-chart-bench-XXXXXX";
    path_ = ::mkdtemp(tmpl.data());
    std::filesystem::current_path(path_);
    std::ofstream("NUMLINES.DAT") << "66" << std::string(126, ' ');
  }
  ~WorkDir() {
    std::filesystem::current_path(previous_);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

double peak_rss_mb() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void PrintLargestChartToFile(benchmark::State& state) {
  ::unsetenv("KV45_LPT1");
  WorkDir dir;
  const double rss_before = peak_rss_mb();
  std::size_t bytes = 0;
  for (auto _ : state) {
    BenchHost host;
    PrintChannel printer(host);
    const ChartRequest request = bench::chart_request(kLargestChart);
    PrintJob job{.printer = printer, .request = request, .today = host.today()};
    print_chart(job);
    printer.finish();
    bytes = host.printed_bytes;
    state.PauseTiming();
    std::filesystem::remove("LPT1.PRN");
    state.ResumeTiming();
  }
  state.counters["printed_MB"] = double(bytes) / 1e6;
  state.counters["peak_rss_MB"] = peak_rss_mb();
  state.counters["rss_before_MB"] = rss_before;
}
BENCHMARK(PrintLargestChartToFile)->Unit(benchmark::kMillisecond);

// The screen chart scrolls through the console's line breaks; the renderer
// mirrors them with the terminal's scrolling region, so a line costs about
// its own cells, not a repaint of the region.
void ScreenChartTerminalBytesPerLine(benchmark::State& state) {
  WorkDir dir;
  const int16_t days = int16_t(state.range(0));
  double per_line = 0;
  for (auto _ : state) {
    BenchHost host;
    Console console(host);
    PrintChannel printer(host);
    MainProgram program(console, printer);
    program.request = bench::chart_request(days);
    console.set_colours({0, 0});
    console.clear();
    console.flush();
    const std::size_t before = host.terminal_bytes;
    show_screen_chart(program);
    per_line = double(host.terminal_bytes - before) / days;
  }
  state.counters["terminal_bytes_per_line"] = per_line;
}
BENCHMARK(ScreenChartTerminalBytesPerLine)->Arg(2100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
