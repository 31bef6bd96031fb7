// The daily forecast on a pseudo-terminal with the real programs: the time
// from the S key to the first reading line, the bytes KV45MOD2 sends for the
// reading against the reading's own text, and the time the "Print Forecast
// to" box takes to grow and complete against its reference length.

#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "bench/pty_child.h"
#include "core/readings.h"
#include "main/forecast_handoff.h"
#include "main/main_program.h"
#include "platform/host.h"
#include "platform/program_switch.h"
#include "platform/screen_renderer.h"
#include "ui/console.h"
#include "ui/print_channel.h"
#include "ui/window_box.h"

namespace {

using namespace kv;
using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// The longest word of a line: it reaches the terminal in one piece.
std::string longest_word(std::string_view line) {
  std::string best, word;
  std::string spaced(line);
  spaced += ' ';
  for (char c : spaced) {
    if (c != ' ') {
      word += c;
      continue;
    }
    if (word.size() > best.size()) best = word;
    word.clear();
  }
  return best;
}

// A program of the system on the pseudo-terminal.
class PtyProgram {
 public:
  // `handover_fd`, when given, is handed to the program as a program switch
  // would; `forecast_record`, when given, is its FORECAST.DAT.
  explicit PtyProgram(const char* program, std::optional<int> handover_fd = std::nullopt,
                      const std::string& forecast_record = "")
      : pty_(
            [=] {
              if (!forecast_record.empty())
                std::ofstream("FORECAST.DAT", std::ios::binary) << forecast_record;
              if (handover_fd) ::setenv(kHandoverVariable, std::to_string(*handover_fd).c_str(), 1);
              bench::exec_sibling(program);
            },
            SIGKILL) {}
  void type(const std::string& keys) {
    for (char c : keys) {
      (void)!::write(pty_.master(), &c, 1);
      // One key at a time, as a user types, so none is taken for a sequence.
      drain(5);
    }
  }
  // Reads until `needle` has arrived (in what arrives from now on); false after 3 s.
  bool read_until(const std::string& needle) {
    const auto end = Clock::now() + std::chrono::seconds(3);
    while (Clock::now() < end) {
      if (seen_.find(needle, from_) != std::string::npos) {
        from_ = seen_.size();
        return true;
      }
      read_some(50);
    }
    return false;
  }
  // Reads what arrives within `ms`.
  void drain(int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) read_some(1);
  }
  // One key, without waiting after it: for the key a measurement starts at.
  void press(char c) { (void)!::write(pty_.master(), &c, 1); }
  std::size_t bytes() const { return seen_.size(); }

 private:
  void read_some(int timeout_ms) {
    pollfd p{pty_.master(), POLLIN, 0};
    if (::poll(&p, 1, timeout_ms) <= 0) return;
    char buf[65536];
    const ssize_t n = ::read(pty_.master(), buf, sizeof buf);
    if (n > 0) seen_.append(buf, std::size_t(n));
  }
  bench::PtyChild pty_;
  std::string seen_;
  std::size_t from_ = 0;
};

// Ada, born 15 January 1950, on 31 December 1995: reading LCL.
constexpr const char* kCode = "LCL";

// Drives KV45 from its logo to the last digit of the birth date; the box
// grows once that digit is typed.
void up_to_birth_date(PtyProgram& kv45) {
  kv45.read_until("Version 4.5");
  kv45.type(" ");
  kv45.read_until("M A I N");
  kv45.type("f");
  kv45.read_until("date to be");
  kv45.type("12311995");
  kv45.read_until("forecast for?");
  kv45.type("Ada\r");
  kv45.read_until("birthdate");
  kv45.type("0115195");
  kv45.drain(20);
}

void BM_ForecastBoxGrowth(benchmark::State& state) {
  using namespace box_timing;
  const double reference_ms = double(chirp_us() + 4 * fill_us()) / 1000.0;  // 2 steps
  for (auto _ : state) {
    PtyProgram kv45("KV45");
    up_to_birth_date(kv45);
    const auto start = Clock::now();
    kv45.press('0');
    // The question follows the finished box at once.
    if (!kv45.read_until("(S)creen or (P)rinter?")) state.SkipWithError("no question");
    const double ms = ms_since(start);
    state.SetIterationTime(ms / 1000.0);
    state.counters["reference_ms"] = reference_ms;
    state.counters["vs_reference_percent"] = (ms - reference_ms) / reference_ms * 100.0;
  }
}
BENCHMARK(BM_ForecastBoxGrowth)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_SKeyToFirstReadingLine(benchmark::State& state) {
  const Reading* reading = find_reading(kCode);
  const std::string first = longest_word(reading->lines.front());
  for (auto _ : state) {
    PtyProgram kv45("KV45");
    up_to_birth_date(kv45);
    kv45.type("0");
    kv45.read_until("(S)creen or (P)rinter?");
    kv45.drain(20);
    // No box grows between the S key and the reading: the time is all
    // heading, program switch and reading.
    const auto start = Clock::now();
    kv45.press('s');
    if (!kv45.read_until(first)) state.SkipWithError("no reading");
    state.SetIterationTime(ms_since(start) / 1000.0);
  }
}
BENCHMARK(BM_SKeyToFirstReadingLine)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// The heading screen as KV45 leaves it at the switch, and what its renderer
// knows the terminal shows, made in-process through the real hand-off.
class HeadingHost : public Host {
 public:
  struct Switched {};
  void present(const ScreenImage& image) override { renderer.frame(image); }
  void scrolled(int top, int bottom) override { renderer.scrolled(top, bottom); }
  Input wait_input(int64_t timeout_us) override {
    if (timeout_us == 0) return {};
    return {InputKind::key, "s", 0};
  }
  void bell() override {}
  int64_t monotonic_us() override { return 0; }
  void sleep_us(int64_t) override {}
  LocalDate today() override { return {12, 31, 1995}; }
  double seconds_since_midnight() override { return 36000; }
  bool printer_send(int, std::string_view) override { return true; }
  bool printer_finish(int) override { return true; }
  void switch_program(const std::string&, std::string_view s) override {
    state = std::string(s);
    throw Switched{};
  }
  std::optional<std::string> inherited_state() override { return std::nullopt; }

  ScreenRenderer renderer;
  std::string state;
};

int heading_handover() {
  HeadingHost host;
  Console con(host);
  PrintChannel printer(host);
  MainProgram program(con, printer);
  program.request.name = "Ada";
  program.request.birth_date = {1, 15, 1950};
  program.request.start_date = {12, 31, 1995};
  // The hand-off writes FORECAST.DAT: in a directory of its own.
  const auto previous = std::filesystem::current_path();
  std::string tmpl = std::filesystem::temp_directory_path() / "kv-heading-bench-XXXXXX";
  const std::filesystem::path dir = ::mkdtemp(tmpl.data());
  std::filesystem::current_path(dir);
  try {
    forecast_handoff(program);
  } catch (const HeadingHost::Switched&) {
  }
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(dir);
  return make_handover_file(encode_handover({host.state, host.renderer.shadow(), std::nullopt}));
}

void BM_ReportBytesAgainstReadingText(benchmark::State& state) {
  const Reading* reading = find_reading(kCode);
  std::size_t text_bytes = 0;
  for (std::string_view line : reading->lines) text_bytes += line.size() + 1;  // and its line end
  const std::string last = longest_word(reading->lines.back());
  for (auto _ : state) {
    const int fd = heading_handover();
    std::string record(128, '\0');
    record.replace(0, 4, std::string("S").append(kCode));
    PtyProgram report("KV45MOD2", fd, record);
    ::close(fd);
    if (!report.read_until(last)) state.SkipWithError("no reading");
    report.drain(30);  // the rest of the frame, if it came in two reads
    state.counters["report_bytes"] = double(report.bytes());
    state.counters["reading_text_bytes"] = double(text_bytes);
    state.counters["ratio"] = double(report.bytes()) / double(text_bytes);
  }
}
BENCHMARK(BM_ReportBytesAgainstReadingText)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
