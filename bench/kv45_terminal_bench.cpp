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

  // Reads what arrives within `ms`; returns the byte count.
  std::size_t drain(int ms) {
    std::size_t total = 0;
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    char buf[65536];
    while (Clock::now() < end) {
      pollfd p{master, POLLIN, 0};
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
      if (::poll(&p, 1, int(left.count()) + 1) <= 0) continue;
      ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) break;
      total += std::size_t(n);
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

void BM_LogoBytesPerFrame(benchmark::State& state) {
  for (auto _ : state) {
    Kv45 kv;
    kv.drain(500);  // start-up and the first frames
    const int ms = 3000;
    const std::size_t bytes = kv.drain(ms);
    const double frames = ms / (3 * 54.945);
    state.counters["bytes_per_frame"] = double(bytes) / frames;
  }
}
BENCHMARK(BM_LogoBytesPerFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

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
