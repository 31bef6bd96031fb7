#pragma once
// What a child process the programs start gets of their signal handling.

namespace kv {

// In a child between fork and exec: every signal back to its default action
// and none blocked, so that the program it runs starts as from a shell (an
// ignored signal would otherwise survive the exec). Async-signal-safe.
void default_signals_in_child();

}  // namespace kv
