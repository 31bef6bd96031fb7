#pragma once

namespace kv {

class Console;

inline constexpr long kTickUs = 54945;  // one clock period, 1/18.2 s

// Waits for a key, a mouse click or the end of `ticks` clock periods (0: no
// limit). Returns the key's character code (1-255), 256 plus the scan code of
// an extended key, 512 plus the mask of the buttons of a click, or 0 when the
// time ran out. Keys waiting before and after are discarded.
int wait_key_or_click(Console& console, int ticks);

}  // namespace kv
