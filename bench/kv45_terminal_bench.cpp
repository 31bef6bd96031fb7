// The real KV45 on a pseudo-terminal: time from exec to the first complete
// frame, bytes per logo animation frame, and CPU use while idle at the menu.
// With KV_STATIC_HELLO naming a program that writes "Version 4.5" and waits
// (a static C hello), its exec to that text is measured the same way beside.

#include <benchmark/benchmark.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>

#include "bench/pty_child.h"

namespace {

using Clock = std::chrono::steady_clock;

// KV45 (or another program) on the pseudo-terminal.
struct Kv45 {
  Kv45() : pty([] { kv::bench::exec_sibling("KV45"); }) {}
  explicit Kv45(const char* program)
      : pty([program] {
          ::execl(program, program, nullptr);
          ::_exit(127);
        }) {}
  kv::bench::PtyChild pty;
  const int master = pty.master();

  // Reads what arrives within `ms`; returns the byte count. `frames`, when
  // given, counts the frames: output after a pause of at least 40 ms (the
  // logo changes every 165 ms, or 330). With `carry_out_rep` the terminal
  // answers the program's cursor position request as one that carries out
  // REP (the cursor one column further on after its probe).
  std::size_t drain(int ms, std::size_t* frames = nullptr, bool carry_out_rep = false) {
    std::size_t total = 0;
    auto last = Clock::time_point();
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    char buf[65536];
    while (Clock::now() < end) {
      pollfd p{master, POLLIN, 0};
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
      if (::poll(&p, 1, int(left.count()) + 1) <= 0) continue;
      ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) break;
      total += std::size_t(n);
      const auto now = Clock::now();
      if (frames && now - last >= std::chrono::milliseconds(40)) ++*frames;
      last = now;
      if (carry_out_rep &&
          std::string_view(buf, std::size_t(n)).find("\x1b[6n") != std::string::npos)
        (void)!::write(master, "\x1b[2;3R", 6);
    }
    return total;
  }
  void key(char c) { (void)!::write(master, &c, 1); }
  double cpu_seconds() const {
    std::ifstream stat("/proc/" + std::to_string(pty.pid()) + "/stat");
    std::string field;
    for (int i = 1; i <= 13 && stat >> field; ++i) {
    }
    long utime = 0, stime = 0;
    stat >> utime >> stime;
    return double(utime + stime) / double(::sysconf(_SC_CLK_TCK));
  }
};

// Until the logo's first frame (bars, version and banner) has arrived.
void exec_to_first_frame(benchmark::State& state, const char* program) {
  for (auto _ : state) {
    const auto start = Clock::now();
    Kv45 kv = program ? Kv45(program) : Kv45();
    std::string seen;
    char buf[65536];
    while (seen.find("Version 4.5") == std::string::npos) {
      pollfd p{kv.master, POLLIN, 0};
      if (::poll(&p, 1, 2000) <= 0) break;
      ssize_t n = ::read(kv.master, buf, sizeof buf);
      if (n <= 0) break;
      seen.append(buf, std::size_t(n));
    }
    // The frame is one write: once its text is there, the frame is complete.
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}

void BM_ExecToFirstFrame(benchmark::State& state) {
  exec_to_first_frame(state, nullptr);
}
BENCHMARK(BM_ExecToFirstFrame)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_ExecToFirstFrameStaticHello(benchmark::State& state) {
  const char* hello = std::getenv("KV_STATIC_HELLO");
  if (!hello) return state.SkipWithError("KV_STATIC_HELLO names no program");
  exec_to_first_frame(state, hello);
}
BENCHMARK(BM_ExecToFirstFrameStaticHello)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// The logo's frames as they come; with argument 1 on a terminal that
// carries out REP (answering the probe as xterm does), with 0 on one that
// answers nothing.
void BM_LogoBytesPerFrame(benchmark::State& state) {
  const bool rep = state.range(0) != 0;
  for (auto _ : state) {
    Kv45 kv;
    kv.drain(500, nullptr, rep);  // start-up and the first frames
    std::size_t frames = 0;
    const std::size_t bytes = kv.drain(3000, &frames, rep);
    state.counters["frames"] = double(frames);
    state.counters["bytes_per_frame"] = double(bytes) / double(frames);
  }
}
BENCHMARK(BM_LogoBytesPerFrame)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_IdleAtMenuCpu(benchmark::State& state) {
  for (auto _ : state) {
    Kv45 kv;
    kv.drain(300);
    kv.key(' ');
    kv.drain(300);
    const double before = kv.cpu_seconds();
    kv.drain(10000);
    const double after = kv.cpu_seconds();
    state.counters["cpu_percent_of_one_core"] = (after - before) / 10.0 * 100.0;
  }
}
BENCHMARK(BM_IdleAtMenuCpu)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
