#pragma once
// Code page 437 as UTF-8: the PC glyphs for all 256 characters; and in
// seven bits for terminals whose character set is not UTF-8.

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

// A glyph in seven bits: an ASCII character, or a character of the DEC
// Special Graphics set (ESC ( 0) for the line, box and shade characters.
struct AsciiGlyph {
  char ch = ' ';
  bool line_drawing = false;
  bool operator==(const AsciiGlyph&) const = default;
};

// Character `ch` in seven bits: lines and boxes (double lines as their
// single-line shapes) and shades from the line-drawing set, every other
// glyph as its nearest printable ASCII character. The full block comes out
// as '#'; where the colours allow, a renderer draws it as a coloured space.
AsciiGlyph cp437_to_ascii(uint8_t ch);

}  // namespace kv
