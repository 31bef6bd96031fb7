// The comparison on the real programs in a pseudo-terminal: from menu key C
// to KV45MOD3's first complete screen, and from the key that leaves the
// report to KV45's main menu, each less the "Please Wait" box's animation.

#include <benchmark/benchmark.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>

#include "bench/pty_child.h"
#include "ui/window_box.h"

namespace {

using Clock = std::chrono::steady_clock;

// The box's reference length: the chirp, then the centre cell, one growth
// step and the whole box, each filled in the same 51 pauses.
const double kBoxAnimationSeconds =
    double(kv::box_timing::chirp_us() + 3 * kv::box_timing::fill_us()) / 1e6;

// KV45 on the pseudo-terminal.
class Terminal {
 public:
  void send(const std::string& keys) {
    if (::write(pty_.master(), keys.data(), keys.size()) != ssize_t(keys.size()))
      throw std::runtime_error("write to the terminal");
  }
  // Reads until `marker` has come and the output has then been quiet for
  // `quiet_ms`; returns when the last byte before the quiet came.
  Clock::time_point settle_on(const std::string& marker, int quiet_ms = 40) {
    std::string seen;
    Clock::time_point last = Clock::now();
    char buf[65536];
    for (;;) {
      const bool found = seen.find(marker) != std::string::npos;
      pollfd p{pty_.master(), POLLIN, 0};
      const int ready = ::poll(&p, 1, found ? quiet_ms : 5000);
      if (ready == 0 && found) return last;
      if (ready <= 0) throw std::runtime_error("no " + marker + " on the terminal");
      const ssize_t n = ::read(pty_.master(), buf, sizeof buf);
      if (n <= 0) throw std::runtime_error("terminal closed");
      last = Clock::now();
      seen.append(buf, std::size_t(n));
      if (seen.size() > (1u << 20)) seen.erase(0, seen.size() - 4096);
    }
  }

 private:
  kv::bench::PtyChild pty_{[] { kv::bench::exec_sibling("KV45"); }};
};

double seconds_since(Clock::time_point start, Clock::time_point end) {
  return std::chrono::duration<double>(end - start).count();
}

void to_the_main_menu(Terminal& t) {
  t.settle_on("Version 4.5");
  t.send(" ");
  t.settle_on("xit - Return To DOS");
}

// On 9 June 1995: Ada born 24 January 1964, Bob born 1 May 1987.
void compare_on_the_screen(Terminal& t) {
  t.send("06091995");
  t.settle_on("Who is first person");
  t.send("Ada\r01241964");
  t.settle_on("Who is second person");
  t.send("Bob\r05011987");
  t.settle_on("(S)creen or (P)rinter?");
  t.send("s");
  t.settle_on("- Press Any Key For Main Menu -");
}

void BM_KeyCToFirstModuleScreen(benchmark::State& state) {
  for (auto _ : state) {
    Terminal t;
    to_the_main_menu(t);
    const Clock::time_point start = Clock::now();
    t.send("c");
    const Clock::time_point shown = t.settle_on("Press <ESC> to abort!");
    state.SetIterationTime(seconds_since(start, shown) - kBoxAnimationSeconds);
  }
}
BENCHMARK(BM_KeyCToFirstModuleScreen)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

void BM_ReportKeyToMainMenu(benchmark::State& state) {
  for (auto _ : state) {
    Terminal t;
    to_the_main_menu(t);
    t.send("c");
    t.settle_on("Press <ESC> to abort!");
    compare_on_the_screen(t);
    const Clock::time_point start = Clock::now();
    t.send(" ");
    const Clock::time_point shown = t.settle_on("xit - Return To DOS");
    state.SetIterationTime(seconds_since(start, shown) - kBoxAnimationSeconds);
  }
}
BENCHMARK(BM_ReportKeyToMainMenu)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
