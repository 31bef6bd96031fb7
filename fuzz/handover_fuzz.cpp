// The state handed across a program switch, as the next program reads it:
// the hand-off file's frame, and the console state and printer port inside
// it. Properties: a decoded hand-off encodes to bytes that decode to the
// same hand-off; a program takes any state over and then draws and saves it
// whole, on one of the three printer ports.

#include <cstring>
#include <string>

#include "fuzz_input.h"
#include "platform/program_switch.h"
#include "support/scripted_host.h"
#include "ui/console.h"
#include "ui/print_channel.h"
#include "ui/program_handover.h"

namespace {

bool same_mode(const std::optional<termios>& a, const std::optional<termios>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || std::memcmp(&*a, &*b, sizeof(termios)) == 0;
}

// A program taking the state over: its console must stay usable and hand
// the state on, its printer port must be one of the three.
void take_over(std::string_view state) {
  kv::test::ScriptedHost host;
  host.inherited = std::string(state);
  kv::Console con(host);
  kv::PrintChannel printer(host);
  kv::take_over_handover(con, printer);
  KV_FUZZ_CHECK(printer.port() >= 1 && printer.port() <= 3);
  const std::string saved = con.save_state();
  kv::Console again(host);
  KV_FUZZ_CHECK(again.restore_state(saved));
  KV_FUZZ_CHECK(again.save_state() == saved);
  KV_FUZZ_CHECK(again.image() == con.image());
  con.write("after the switch");
  con.write_line();
  con.flush();
  KV_FUZZ_CHECK(con.row() >= 1 && con.row() <= kv::kRows && con.col() >= 1 &&
                con.col() <= kv::kCols);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  take_over(bytes);
  const std::optional<kv::Handover> h = kv::decode_handover(bytes);
  if (!h) return 0;
  const std::optional<kv::Handover> again = kv::decode_handover(kv::encode_handover(*h));
  KV_FUZZ_CHECK(again.has_value());
  KV_FUZZ_CHECK(again->state == h->state);
  KV_FUZZ_CHECK(again->shadow == h->shadow);
  KV_FUZZ_CHECK(same_mode(again->original_mode, h->original_mode));
  take_over(h->state);
  return 0;
}
