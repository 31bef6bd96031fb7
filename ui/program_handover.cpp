#include "ui/program_handover.h"

#include <cerrno>
#include <cstring>

#include "ui/console.h"
#include "ui/print_channel.h"

namespace kv {

namespace {

// The console's state is followed by this mark and the printer port's digit.
constexpr char kPortMark = 'P';

}  // namespace

void switch_to_program(Console& console, const PrintChannel& printer, const std::string& program) {
  std::string state = console.save_state();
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
  std::string_view s = *state;
  if (s.size() >= 2 && s[s.size() - 2] == kPortMark) {
    printer.set_port(s.back() - '0');
    s.remove_suffix(2);
  }
  console.restore_state(s);
  return true;
}

}  // namespace kv
