// KV45MOD2, the forecast report module.
#include "forecast/forecast_report.h"
#include "modules/module_program.h"

int main() {
  return kv::run_module_program("KV45MOD2", kv::forecast_report, kv::WayBack::forecast_report);
}
