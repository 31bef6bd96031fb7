/*
 * Runs a print job on a host without screen, keyboard or running clock and hands each block of
 * printer bytes to a callback. The callback either puts the block into the report unchanged or
 * converts it to UTF-8 text first. The conversion keeps no state from one block to the next, so an
 * escape sequence has to arrive whole within a block.
 */
#include "reports/printout_stream.h"

#include <array>
#include <cstdint>

#include "platform/escp_page_model.h"
#include "platform/cp437_text.h"

namespace kv {

namespace {

constexpr char kEsc = 27;
constexpr char kFormFeed = 12;

// A host whose printer ports all pass what they are sent on to one place.
class StreamingHost : public Host {
 public:
  StreamingHost(LocalDate today, std::function<void(std::string_view)> printed)
      : today_(today), printed_(std::move(printed)) {}

  void present(const ScreenImage&) override {}
  void scrolled(int, int) override {}
  // Returns a default Input at once, so a job run here must not depend on a key.
  Input wait_input(int64_t) override { return {}; }
  void bell() override {}
  // The clock stands at zero and sleeps return immediately; a job that waited for time to pass
  // would never finish.
  int64_t monotonic_us() override { return 0; }
  void sleep_us(int64_t) override {}
  LocalDate today() override { return today_; }
  double seconds_since_midnight() override { return 0; }
  // The port number is ignored. The callback returns nothing, so the job is told that each send
  // succeeded.
  bool printer_send(int, std::string_view bytes) override {
    printed_(bytes);
    return true;
  }
  bool printer_finish(int) override { return true; }
  void switch_program(const std::string&, std::string_view) override {}
  std::optional<std::string> inherited_state() override { return std::nullopt; }

 private:
  LocalDate today_;
  std::function<void(std::string_view)> printed_;
};

void run_job(LocalDate today, const PrintJobRun& job,
             const std::function<void(std::string_view)>& printed) {
  // Declared first so that it is destroyed last, after the console and the printer channel built
  // on it.
  StreamingHost host(today, printed);
  Console console(host);
  PrintChannel printer(host);
  job(console, printer);
  // Sends on what the channel may still hold, so that the end of the printout is not lost.
  printer.flush();
}

// The UTF-8 text of a code page 437 byte: up to three bytes.
struct Utf8Char {
  char bytes[4] = {};
  std::uint8_t size = 0;
};

// Each byte's text; none for the bytes left out.
const std::array<Utf8Char, 256>& text_of_bytes() {
  static const std::array<Utf8Char, 256> table = [] {
    // Entries start with size 0, so a byte not set below, such as CR or 0x7F, adds nothing to the
    // text.
    std::array<Utf8Char, 256> t{};
    const auto set = [&t](unsigned char b, std::string_view text) {
      Utf8Char& c = t[b];
      c.size = std::uint8_t(text.copy(c.bytes, sizeof c.bytes - 1));
    };
    for (int b = 0x20; b < 0x100; ++b)
      if (b != 0x7F) set(static_cast<unsigned char>(b), utf8_from_cp437(std::string(1, char(b))));
    set('\n', "\n");
    set(kFormFeed, "\f");
    return t;
  }();
  return table;
}

// ASCII text and the line end, which stay as they are.
bool stays(char c) {
  return (c >= 0x20 && c < 0x7F) || c == '\n';
}

void append_text(std::string& out, std::string_view printout) {
  const std::array<Utf8Char, 256>& text = text_of_bytes();
  const std::size_t n = printout.size();
  // Appends plain runs in one piece and looks up only the bytes between them. For "AB" CR LF the
  // first run is "AB", CR adds nothing, and the line feed is the next run.
  for (std::size_t i = 0; i < n;) {
    std::size_t run = i;
    while (run < n && stays(printout[run])) ++run;
    out.append(printout.data() + i, run - i);
    if (run == n) break;
    i = run;
    if (printout[i] == kEsc) {
      // The length counts from the ESC itself and has to be at least 1, or the loop would not move
      // on.
      i += escp::escape_sequence_length(printout.substr(i));
      continue;
    }
    const Utf8Char& t = text[static_cast<unsigned char>(printout[i++])];
    out.append(t.bytes, t.size);
  }
}

}  // namespace

void stream_printout(LocalDate today, const PrintJobRun& job, ReportStream& out) {
  run_job(today, job, [&out](std::string_view bytes) { out.put(bytes); });
}

void stream_printout_text(LocalDate today, const PrintJobRun& job, ReportStream& out) {
  run_job(today, job, [&out](std::string_view bytes) {
    append_text(out.text(), bytes);
    out.piece_done();
  });
}

std::string plain_printout_text(std::string_view printout) {
  std::string out;
  append_text(out, printout);
  return out;
}

}  // namespace kv
