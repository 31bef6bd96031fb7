#pragma once
// Code page 437 as UTF-8: the PC glyphs for all 256 characters.

#include <cstdint>
#include <string_view>

namespace kv {

// The UTF-8 text of the glyph of character `ch` (0-31 are the PC symbols;
// 0 and 255 are blanks and come out as a space).
std::string_view cp437_to_utf8(uint8_t ch);
// The Unicode code point of the glyph of character `ch` (0 and 255 give the
// space and the no-break space).
uint32_t cp437_code_point(uint8_t ch);
// The code page 437 character of a Unicode code point, or -1 when it has none.
int cp437_from_unicode(uint32_t code_point);

}  // namespace kv
