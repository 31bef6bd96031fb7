#include "ui/program_handover.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include "ui/console.h"
#include "ui/print_channel.h"

namespace kv {

namespace {

// The console's state is followed by the hand-off records, their length and
// this mark, then by the port mark and the printer port's digit.
constexpr char kHandoffMark = 'H';
constexpr char kPortMark = 'P';
// The records: a tag, then the record's bytes.
constexpr char kForecastTag = 'F';  // output flag and the three code bytes
constexpr char kCompatTag = 'C';    // the token
constexpr std::size_t kCodeSize = 3;

std::string encode_handoff(const Handoff& handoff) {
  std::string bytes;
  if (handoff.forecast) {
    std::string code = handoff.forecast->forecast_code;
    code.resize(kCodeSize, ' ');
    bytes += kForecastTag;
    bytes += handoff.forecast->output_flag;
    bytes += code;
  }
  if (handoff.compat_token) {
    bytes += kCompatTag;
    bytes += *handoff.compat_token;
  }
  return bytes;
}

std::optional<Handoff> decode_handoff(std::string_view bytes) {
  Handoff handoff;
  while (!bytes.empty()) {
    if (bytes[0] == kForecastTag && bytes.size() >= 2 + kCodeSize) {
      handoff.forecast = ForecastRecord{bytes[1], std::string(bytes.substr(2, kCodeSize))};
      bytes.remove_prefix(2 + kCodeSize);
    } else if (bytes[0] == kCompatTag && bytes.size() >= 2) {
      handoff.compat_token = bytes[1];
      bytes.remove_prefix(2);
    } else {
      return std::nullopt;
    }
  }
  return handoff;
}

// The handed-over state taken apart; a part that is not there is left as it
// is (the port), empty (the records) or whole (the console).
struct HandedState {
  std::string_view console;
  std::optional<int> port;
  Handoff handoff;
};

HandedState split(std::string_view s) {
  HandedState handed;
  if (s.size() >= 2 && s[s.size() - 2] == kPortMark) {
    handed.port = s.back() - '0';
    s.remove_suffix(2);
  }
  if (s.size() >= 2 && s.back() == kHandoffMark) {
    const std::size_t length = uint8_t(s[s.size() - 2]);
    if (length + 2 <= s.size())
      if (const std::optional<Handoff> h =
              decode_handoff(s.substr(s.size() - 2 - length, length))) {
        handed.handoff = *h;
        s.remove_suffix(length + 2);
      }
  }
  handed.console = s;
  return handed;
}

}  // namespace

void switch_to_program(Console& console, const PrintChannel& printer, const std::string& program,
                       const Handoff& handoff) {
  std::string state = console.save_state();
  const std::string records = encode_handoff(handoff);
  state += records;
  state += char(records.size());
  state += kHandoffMark;
  state += kPortMark;
  state += char('0' + printer.port());
  console.flush();  // the terminal shows what the next program starts from
  errno = 0;
  console.host().switch_program(program, state);
  const int error = errno;
  throw ProgramSwitchFailed{program, error ? std::strerror(error) : "it could not be started"};
}

bool take_over_handover(Console& console, PrintChannel& printer) {
  const std::optional<std::string> state = console.host().inherited_state();
  if (!state) return false;
  const HandedState handed = split(*state);
  if (handed.port) printer.set_port(*handed.port);
  console.restore_state(handed.console);
  return true;
}

Handoff handed_off(Console& console) {
  const std::optional<std::string> state = console.host().inherited_state();
  return state ? split(*state).handoff : Handoff{};
}

}  // namespace kv
