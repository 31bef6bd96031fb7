#pragma once

namespace kv {

// The display class 0-4: KV45_DISPLAY (0 to 4) when set; otherwise 0
// (monochrome) when NO_COLOR is set and not empty; otherwise 4 (VGA).
int detect_display_type();

}  // namespace kv
