// KV45 chart's pictures, SVG and PNG, of 30, 365 and 32,767 days: the whole
// way from the chart request to the last byte of the picture (the feed made
// as KV45 makes it, a fresh kv45-chartdraw started beside this program, fed
// it and read to its end), with the drawing program's peak memory; and the
// drawing alone, in this process, without the program's start. Aim: each
// under 50 ms up to 365 days, under 300 ms for 32,767.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "bench/chart_request.h"
#include "chartdraw/chart_feed.h"
#include "chartdraw/picture_output.h"
#include "platform/program_switch.h"
#include "reports/chart_picture.h"

namespace {

using namespace kv;

struct Drawn {
  std::size_t bytes = 0;
  long peak_rss_kb = 0;
  bool ok = false;
};

// Runs the drawing program beside this one on the feed: the picture's size
// and the program's peak memory.
Drawn draw_in_program(const std::string& feed) {
  static const std::string program = executable_directory() + "/" + kChartDrawProgram;
  int to[2], from[2];
  if (::pipe(to) != 0 || ::pipe(from) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(to[0], STDIN_FILENO);
    ::dup2(from[1], STDOUT_FILENO);
    for (int fd : {to[0], to[1], from[0], from[1]}) ::close(fd);
    ::execl(program.c_str(), program.c_str(), nullptr);
    ::_exit(127);
  }
  ::close(to[0]);
  ::close(from[1]);
  // The program reads the whole feed before it writes the picture.
  Drawn d;
  std::size_t written = 0;
  char buf[65536];
  while (written < feed.size()) {
    const ssize_t n = ::write(to[1], feed.data() + written, feed.size() - written);
    if (n <= 0) break;
    written += std::size_t(n);
  }
  ::close(to[1]);
  for (ssize_t n; (n = ::read(from[0], buf, sizeof buf)) > 0;) d.bytes += std::size_t(n);
  ::close(from[0]);
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  d.peak_rss_kb = usage.ru_maxrss;
  d.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && d.bytes > 0;
  return d;
}

void ChartPicture(benchmark::State& state, PictureFormat format) {
  std::signal(SIGPIPE, SIG_IGN);
  const ChartRequest request = bench::chart_request(int16_t(state.range(0)));
  Drawn d;
  for (auto _ : state) {
    d = draw_in_program(chart_picture_feed(request, format, {}));
    if (!d.ok) state.SkipWithError("the picture was not drawn");
  }
  state.counters["drawing_peak_rss_MB"] = double(d.peak_rss_kb) / 1024.0;
  state.counters["picture_kB"] = double(d.bytes) / 1e3;
}

void ChartPictureSvg(benchmark::State& state) {
  ChartPicture(state, PictureFormat::svg);
}
void ChartPicturePng(benchmark::State& state) {
  ChartPicture(state, PictureFormat::png);
}
BENCHMARK(ChartPictureSvg)->Arg(30)->Arg(365)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(ChartPicturePng)->Arg(30)->Arg(365)->Arg(32767)->Unit(benchmark::kMillisecond);

// The drawing program's work without its start: the feed read, the picture
// drawn and encoded.
void ChartDrawing(benchmark::State& state, PictureFormat format) {
  const std::string feed =
      chart_picture_feed(bench::chart_request(int16_t(state.range(0))), format, {});
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    const bool ok = write_picture(read_chart_feed(feed), [&bytes](std::string_view b) {
      bytes += b.size();
      return true;
    });
    if (!ok) state.SkipWithError("the picture was not drawn");
  }
  state.counters["picture_kB"] = double(bytes) / 1e3;
}

void ChartDrawingSvg(benchmark::State& state) {
  ChartDrawing(state, PictureFormat::svg);
}
void ChartDrawingPng(benchmark::State& state) {
  ChartDrawing(state, PictureFormat::png);
}
BENCHMARK(ChartDrawingSvg)->Arg(30)->Arg(365)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(ChartDrawingPng)->Arg(30)->Arg(365)->Arg(32767)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
