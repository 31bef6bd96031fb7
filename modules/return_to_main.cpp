#include "modules/return_to_main.h"

#include "core/handoff_files.h"
#include "core/record_file.h"
#include "ui/console.h"
#include "ui/file_failure_line.h"
#include "ui/print_channel.h"
#include "ui/program_handover.h"
#include "ui/window_box.h"

namespace kv {

namespace {

constexpr const char* kMainProgram = "KV45";

struct WaitBox {
  int left;
  Scheme colours;
};

const WaitBox& wait_box(WayBack way) {
  static constexpr WaitBox forecast{25, palette::forecast_wait_box};
  static constexpr WaitBox compat{24, palette::compat_wait_box};
  return way == WayBack::forecast_report ? forecast : compat;
}

void blank_compat_panel(Console& con) {
  con.blank_rows(palette::compat_abandon_blank, 11, 21, 12, 57);
}

// The marker that sends KV45 straight to its menu. A FORECAST.DAT that cannot
// be written does not keep the user in the module: the fault is shown (unless
// it is the one just shown) and KV45 starts all the same.
void mark_the_return(Console& con, const DataFileError* shown) {
  try {
    write_output_flag('S');
  } catch (const DataFileError& fault) {
    if (!shown || std::string_view(shown->what()) != fault.what()) show_fault_until_key(con, fault);
  }
}

// What KV45 is handed: the forecast record's output flag tells it that a
// module has handed back. KV45MOD2 hands back the record it was given,
// KV45MOD3 the "S" it writes.
Handoff handoff_back(Console& con, WayBack way) {
  Handoff handed = handed_off(con);
  if (way == WayBack::forecast_report) return {handed.forecast, std::nullopt};
  const std::string code = handed.forecast ? handed.forecast->forecast_code : "   ";
  return {ForecastRecord{'S', code}, std::nullopt};
}

}  // namespace

void return_to_main_program(Console& console, PrintChannel& printer, WayBack way,
                            const DataFileError* shown) {
  if (way == WayBack::compat_abandon) blank_compat_panel(console);
  if (way != WayBack::forecast_report) mark_the_return(console, shown);
  printer.give_up();  // a job still open here was never ended: it must not print
  const WaitBox& box = wait_box(way);
  window_box(console, "", 2, 11, box.left, 15, 55, box_attribute(console, box.colours),
             box_border::double_across, -box_shadow::lower_right, box_sound::chirp);
  console.at(palette::please_wait, 13, 35, "Please Wait");
  switch_to_program(console, printer, kMainProgram, handoff_back(console, way));
}

}  // namespace kv
