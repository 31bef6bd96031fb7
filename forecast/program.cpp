// KV45MOD2, the forecast report module.
#include "core/handoff_files.h"
#include "modules/module_guard.h"
#include "modules/module_program.h"
#include "modules/return_to_main.h"

int main() {
  return kv::run_module_program("KV45MOD2", [](kv::Console& console, kv::Printer& printer) {
    kv::check_started_by_main(console, kv::read_forecast_record());
    kv::return_to_main_program(console, printer, kv::WayBack::forecast_report);
  });
}
