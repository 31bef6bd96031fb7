/*
 * Stops a module that was not handed its start: one overload tests a token and spends it, the
 * other only reads a forecast code, and both refuse by throwing StartRefused.
 */
#include "modules/module_guard.h"

#include "ui/console.h"
#include "ui/program_handover.h"

namespace kv {

namespace {

[[noreturn]] void refuse(Console& con) {
  con.use(palette::grey_on_black);
  con.clear();
  con.move(1, 1);
  for (std::string_view line : kGuardMessage) con.write_line(line);
  throw StartRefused{};
}

}  // namespace

void check_started_by_main(Console& console) {
  if (read_compat_token(handed_off(console)) == ' ') refuse(console);
  write_compat_token(' ');
}

void check_started_by_main(Console& console, const ForecastRecord& record) {
  if (record.forecast_code == "   ") refuse(console);
}

}  // namespace kv
