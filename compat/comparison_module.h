#pragma once
// KV45MOD3 from its start guard to the switch back to KV45: each step's
// routine returns the next step; F10, once armed, repeats the current step.

namespace kv {

class Console;
class PrintChannel;

// Does not return: it ends by starting KV45 (or by the start guard refusing).
void run_comparison_module(Console& console, PrintChannel& printer);

}  // namespace kv
