#pragma once
// KV45 and its two modules on one scripted host: a program switch starts the
// named program next, on the screen and printer port handed over and with
// the keys still queued, as the switch does on the terminal.

#include <functional>
#include <string>

#include "support/scripted_host.h"

namespace kv::test {

// One program from its start: "KV45", "KV45MOD2" or "KV45MOD3".
void run_program(ScriptedHost& host, const std::string& name);

// Runs `first`, then every program it switches to, until one ends. After
// `max_switches` switches the run ends with ScriptEnded.
void run_switching(ScriptedHost& host, const std::function<void()>& first, int max_switches = 100);

}  // namespace kv::test
