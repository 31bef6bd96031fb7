// KV45MOD3, the compatibility module.
#include "compat/comparison_module.h"
#include "modules/module_program.h"

// Passes the shared start-up code's result on as the exit status.
int main() {
  return kv::run_module_program("KV45MOD3", kv::run_comparison_module, kv::WayBack::compat_finish);
}
