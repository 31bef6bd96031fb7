// F10 during a printout to a slow print command, one that reads 200 bytes
// every 100 ms (2 KB/s), on a pseudo-terminal:
// - the real KV45 printing a 365-day chart: from the key to the main menu on
//   the terminal;
// - the terminal host alone: from the key to the return of a printer_send of
//   16 KB (what the printer channel hands over at once) that waits for the
//   command, and on through printer_give_up.

#include <benchmark/benchmark.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "bench/pty_child.h"
#include "platform/terminal_host.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kSlowReader =
    "|while n=$(dd bs=200 count=1 status=none | wc -c); [ $n -gt 0 ]; do sleep 0.1; done";
constexpr const char* kF10 = "\x1b[21~";

// A child process on the pseudo-terminal, its printer LPT1: the slow command.
class OnPty {
 public:
  template <class Body>
  explicit OnPty(Body body)
      : pty_([body] {
          ::setenv("KV45_LPT1", kSlowReader, 1);
          body();
        }) {}
  void type(std::string_view keys) const {
    (void)!::write(pty_.master(), keys.data(), keys.size());
  }
  // Reads until `needle` has arrived since the last call; false after 60 s.
  bool wait_for(const std::string& needle) {
    const auto give_up = Clock::now() + std::chrono::seconds(60);
    while (seen_.find(needle) == std::string::npos) {
      if (Clock::now() > give_up) return false;
      pollfd p{pty_.master(), POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      char buf[65536];
      const ssize_t n = ::read(pty_.master(), buf, sizeof buf);
      if (n <= 0) return false;
      seen_.append(buf, std::size_t(n));
    }
    seen_.erase(0, seen_.find(needle) + needle.size());
    return true;
  }
  // Drops what has arrived so far.
  void forget_output() {
    char buf[65536];
    for (pollfd p{pty_.master(), POLLIN, 0};
         ::poll(&p, 1, 0) > 0 && ::read(pty_.master(), buf, sizeof buf) > 0;) {
    }
    seen_.clear();
  }

 private:
  kv::bench::PtyChild pty_;
  std::string seen_;
};

// The keys of a printed 365-day chart for Ada, up to the start of the printout.
bool start_printout(OnPty& kv) {
  struct Step {
    const char* wait_for;
    const char* keys;
  };
  // Single words of text newly drawn: the terminal is sent only what changed.
  constexpr Step kSteps[] = {
      {"Version", " "},          {"iorhythm", "b"}, {"starting", "01011990"}, {"FULL", "Ada\r"},
      {"birthdate", "01011990"}, {"want", "365\r"}, {"cover", "n"},           {"rinter?", "p"},
      {"SINGLE", "\r"},          {"ANY", " "},
  };
  for (const Step& s : kSteps) {
    if (!kv.wait_for(s.wait_for)) return false;
    kv.type(s.keys);
  }
  return true;
}

void BM_KV45_F10ToMenuDuringSlowPrintout(benchmark::State& state) {
  for (auto _ : state) {
    OnPty kv([] { kv::bench::exec_sibling("KV45"); });
    if (!start_printout(kv)) {
      state.SkipWithError("the printout did not start");
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // well into the printout
    kv.forget_output();
    const auto start = Clock::now();
    kv.type(kF10);
    if (!kv.wait_for("iorhythm")) {  // the menu's first item
      state.SkipWithError("no menu after F10");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}
BENCHMARK(BM_KV45_F10ToMenuDuringSlowPrintout)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void BM_Host_F10ToPrinterSendReturnAndGiveUp(benchmark::State& state) {
  for (auto _ : state) {
    OnPty child([] {
      kv::TerminalHost host;
      host.set_printer_interrupt(std::string("\0D", 2));
      (void)!::write(STDOUT_FILENO, "READY", 5);
      host.printer_send(1, std::string(16384, 'x'));
      host.printer_give_up(1);
      (void)!::write(STDOUT_FILENO, "GAVE-UP", 7);
      for (;;) host.wait_input(-1);
    });
    if (!child.wait_for("READY")) {
      state.SkipWithError("the host did not start");
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // waiting for the command
    const auto start = Clock::now();
    child.type(kF10);
    if (!child.wait_for("GAVE-UP")) {
      state.SkipWithError("the wait did not end");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}
BENCHMARK(BM_Host_F10ToPrinterSendReturnAndGiveUp)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
