/*
 * Works out the display class from two environment variables afresh on each call.
 */
#include "ui/display_mode.h"

#include <cstdlib>
#include <string_view>

namespace kv {

DisplayMode detect_display_type() {
  if (const char* v = std::getenv("KV45_DISPLAY")) {
    std::string_view s(v);
    // Anything else, such as "5", "04" or an empty value, falls through to NO_COLOR.
    if (s.size() == 1 && s[0] >= '0' && s[0] <= '4') return DisplayMode(s[0] - '0');
  }
  if (const char* v = std::getenv("NO_COLOR"); v && *v) return DisplayMode::monochrome;
  return DisplayMode::vga;
}

}  // namespace kv
