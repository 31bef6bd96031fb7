#pragma once
// Menu key C: the comparison of two persons is KV45MOD3's work.

#include "main/main_program.h"

namespace kv {

// Arms the token in COMPAT.DAT, shows the "Please Wait" box and starts
// KV45MOD3 in place of KV45. Returns only when KV45MOD3 cannot be started:
// then COMPAT.DAT as it was before, and the main menu again with a line that
// says why.
Step compat_handoff(MainProgram& program);

}  // namespace kv
