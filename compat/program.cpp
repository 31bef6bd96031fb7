// KV45MOD3, the compatibility module.
#include "modules/module_guard.h"
#include "modules/module_program.h"
#include "modules/return_to_main.h"

int main() {
  return kv::run_module_program("KV45MOD3", [](kv::Console& console, kv::Printer& printer) {
    kv::check_started_by_main(console);
    kv::return_to_main_program(console, printer, kv::WayBack::compat_finish);
  });
}
