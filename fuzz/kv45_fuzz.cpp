// KV45 as a whole on the scripted host: fuzzed data files and a fuzzed key
// script go through the real main loop, from the start-up to the exit or
// the end of the script, and on through every program switch into the
// forecast and comparison modules and back (the fake clock makes the waits
// cost nothing; the script, the switches and the printout are capped, so
// every run ends).
// Input parts: the display class (one byte; 128 and above also makes the
// printer fail) and the keys, then NAMES.DAT, FORECAST.DAT, PRNTPORT.DAT,
// TYPESTYL.DAT, NUMLINES.DAT, DEALERID.DAT and COMPAT.DAT; a missing part is
// a missing file. Properties: every cell of the screen is a valid PC cell;
// no data file gets shorter; the printout carries no control byte beyond
// line ends, form feeds and the print styles' sequences (a failing printer
// may have taken part of one); after the exit the screen is left cleared
// grey on black.

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/printer_settings.h"
#include "fuzz_input.h"
#include "main/main_loop.h"
#include "main/main_program.h"
#include "modules/module_guard.h"
#include "support/program_switching.h"
#include "support/scripted_host.h"
#include "ui/console.h"
#include "ui/print_channel.h"

namespace {

using namespace kv;

constexpr const char* kFiles[] = {"NAMES.DAT",    "FORECAST.DAT", "PRNTPORT.DAT", "TYPESTYL.DAT",
                                  "NUMLINES.DAT", "DEALERID.DAT", "COMPAT.DAT"};
constexpr std::size_t kMaxKeys = 256;
constexpr std::size_t kMaxPrinted = 16 * 1024;
constexpr long kMaxInputs = 20000;
constexpr int kMaxSwitches = 8;

// A scripted host whose printer takes a capped amount and then fails: a
// long chart stops at the failure rather than printing on for a second. It
// keeps where on each port a failure cut the printout short.
class CappedHost : public test::ScriptedHost {
 public:
  bool printer_send(int port, std::string_view bytes) override {
    sent_ += bytes.size();
    const bool taken = sent_ <= kMaxPrinted && ScriptedHost::printer_send(port, bytes);
    if (!taken) cuts[port].push_back(printed[port].size());
    return taken;
  }

  std::map<int, std::vector<std::size_t>> cuts;

 private:
  std::size_t sent_ = 0;
};

void check_screen(const ScreenImage& s) {
  for (const auto& row : s.cells)
    for (const Cell& c : row) KV_FUZZ_CHECK(c.fg <= 15 && c.bg <= 7);
  KV_FUZZ_CHECK(s.cursor_row >= 1 && s.cursor_row <= kRows);
  KV_FUZZ_CHECK(s.cursor_col >= 1 && s.cursor_col <= kCols);
}

void check_cleared(const Console& con) {
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kCols; ++c) {
      const Cell& cell = con.cell(r, c);
      KV_FUZZ_CHECK(cell.ch == ' ' && cell.fg == 7 && cell.bg == 0 && !cell.blink);
    }
}

constexpr char kStyleCodes[] = {'4', '5', '6', '7'};

// A printout cut short by a printer failure may end inside a print style's
// sequence: the printer took only its first bytes.
std::string_view without_cut_sequence(std::string_view part) {
  for (const char code : kStyleCodes) {
    const std::string_view style = print_style(code).bytes;
    for (std::size_t n = style.size() - 1; n > 0; --n)
      if (part.size() >= n && part.substr(part.size() - n) == style.substr(0, n))
        return part.substr(0, part.size() - n);
  }
  return part;
}

void check_printout_part(std::string part) {
  for (const char code : kStyleCodes) {
    const std::string_view style = print_style(code).bytes;
    for (std::size_t at; (at = part.find(style)) != std::string::npos;)
      part.erase(at, style.size());
  }
  for (char c : part)
    KV_FUZZ_CHECK((uint8_t(c) >= 0x20 && uint8_t(c) != 0x7F) || c == '\r' || c == '\n' ||
                  c == '\f');
}

// Each stretch between two printer failures on its own.
void check_printed(std::string_view printed, const std::vector<std::size_t>& cuts) {
  std::size_t from = 0;
  for (const std::size_t cut : cuts) {
    check_printout_part(std::string(without_cut_sequence(printed.substr(from, cut - from))));
    from = cut;
  }
  check_printout_part(std::string(printed.substr(from)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const fuzz::InTempDir in_temp_dir;
  const auto parts = fuzz::split_parts({reinterpret_cast<const char*>(data), size});
  std::vector<std::size_t> sizes;
  for (std::size_t i = 0; i < std::size(kFiles); ++i) {
    const auto bytes = fuzz::part(parts, i + 1);
    fuzz::put_file(kFiles[i], bytes);
    sizes.push_back(bytes ? bytes->size() : 0);
  }
  const std::string_view script = parts[0];
  const uint8_t setup = script.empty() ? 4 : uint8_t(script[0]);
  ::unsetenv("NO_COLOR");
  ::setenv("KV45_DISPLAY", std::to_string(setup % 5).c_str(), 1);

  CappedHost host;
  if (setup >= 128) host.printer_fail_after = long(setup - 128) * 64;
  host.on_idle = [] { throw test::ScriptEnded(); };
  host.input_budget = kMaxInputs;
  fuzz::queue_keys(host, script.substr(script.empty() ? 0 : 1), kMaxKeys);
  Console con(host);
  PrintChannel printer(host);
  MainProgram program(con, printer);
  bool exited = false;  // the first KV45 ran to its exit, without a switch
  try {
    test::run_switching(
        host,
        [&] {
          run_main_program(program);
          exited = true;
        },
        kMaxSwitches);
  } catch (const test::ScriptEnded&) {
  } catch (const StartRefused&) {
    // A module started with no request in FORECAST.DAT or COMPAT.DAT.
  }
  check_screen(host.shown);
  if (exited) check_cleared(con);
  for (std::size_t i = 0; i < std::size(kFiles); ++i)
    KV_FUZZ_CHECK(fuzz::file_bytes(kFiles[i]).size() >= sizes[i]);
  for (const auto& [port, bytes] : host.printed) check_printed(bytes, host.cuts[port]);
  return 0;
}
