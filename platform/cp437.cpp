#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace kv {

namespace {

// The glyph of every character; 0 is a blank, 255 the no-break space.
constexpr std::array<uint16_t, 256> kGlyphs = {
    // 0-31: the PC symbols.
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  //
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  //
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  //
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  //
    // 32-126: ASCII; 127 the house.
    0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F,
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,
    0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F,
    0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F,
    0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F,
    0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x7B, 0x7C, 0x7D, 0x7E,
    0x2302,
    // 128-255.
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  //
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  //
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  //
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  //
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  //
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  //
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  //
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  //
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  //
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  //
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  //
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  //
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  //
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  //
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  //
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  //
};

// Other code points that commonly stand for a character (typed input).
constexpr std::pair<uint16_t, uint8_t> kAliases[] = {
    {0x03B2, 225},  // Greek beta for the sharp s
    {0x03BC, 230},  // Greek mu for the micro sign
    {0x2126, 234},  // ohm sign
    {0x2205, 237},  // empty set for phi
    {0x2208, 238},  // element of for epsilon
};

struct Utf8Table {
  std::array<std::array<char, 4>, 256> bytes{};
  std::array<uint8_t, 256> length{};
};

constexpr Utf8Table make_utf8_table() {
  Utf8Table t;
  for (int ch = 0; ch < 256; ++ch) {
    // Blanks go out as a plain space.
    const uint32_t cp = (ch == 0 || ch == 255) ? 0x20 : kGlyphs[std::size_t(ch)];
    auto& b = t.bytes[std::size_t(ch)];
    if (cp < 0x80) {
      b[0] = char(cp);
      t.length[std::size_t(ch)] = 1;
    } else if (cp < 0x800) {
      b[0] = char(0xC0 | (cp >> 6));
      b[1] = char(0x80 | (cp & 0x3F));
      t.length[std::size_t(ch)] = 2;
    } else {
      b[0] = char(0xE0 | (cp >> 12));
      b[1] = char(0x80 | ((cp >> 6) & 0x3F));
      b[2] = char(0x80 | (cp & 0x3F));
      t.length[std::size_t(ch)] = 3;
    }
  }
  return t;
}

constexpr Utf8Table kUtf8 = make_utf8_table();

// The glyph table of 1-255 sorted by code point, for the reverse look-up.
using Reverse = std::array<std::pair<uint16_t, uint8_t>, 255 + std::size(kAliases)>;

Reverse make_reverse() {
  Reverse r{};
  std::size_t n = 0;
  for (int ch = 1; ch < 256; ++ch) r[n++] = {kGlyphs[std::size_t(ch)], uint8_t(ch)};
  for (const auto& a : kAliases) r[n++] = a;
  std::sort(r.begin(), r.end());
  return r;
}

const Reverse& reverse_table() {
  static const Reverse table = make_reverse();
  return table;
}

// The nearest ASCII character of each glyph: the PC symbols 0-31, then 128-175
// and 224-255. 176-218 are the shades and lines of the line-drawing set.
constexpr std::string_view kAsciiSymbols = " oo*****#o#o+dd*><|!PS-|^v><L-^v";
constexpr std::string_view kAsciiLetters = "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--//!<>";
constexpr std::string_view kAsciiGreekAndMaths = "aBGnEoutOOOd8oen=+><()/~o..vn2# ";
// 176-218 in the DEC Special Graphics set: 'a' the checkerboard, 'j' to 'x'
// the corners, tees, cross and lines.
constexpr std::string_view kLineDrawing = "aaaxuuukkuxkjjjkmvwtqnttmlvwtqnvvwwmmllnnjl";
// 219-223: the full block and the half blocks.
constexpr std::string_view kAsciiBlocks = "#_[]\"";
static_assert(kAsciiSymbols.size() == 32 && kAsciiLetters.size() == 48 &&
              kLineDrawing.size() == 43 && kAsciiBlocks.size() == 5 &&
              kAsciiGreekAndMaths.size() == 32);

}  // namespace

std::string_view cp437_to_utf8(uint8_t ch) {
  return {kUtf8.bytes[ch].data(), kUtf8.length[ch]};
}

uint32_t cp437_code_point(uint8_t ch) {
  return ch == 0 ? 0x20 : kGlyphs[ch];
}

int cp437_from_unicode(uint32_t code_point) {
  if (code_point < 0x80) return int(code_point);
  if (code_point > 0xFFFF) return -1;
  const Reverse& r = reverse_table();
  auto it =
      std::lower_bound(r.begin(), r.end(), std::pair<uint16_t, uint8_t>{uint16_t(code_point), 0});
  if (it == r.end() || it->first != code_point) return -1;
  return it->second;
}

AsciiGlyph cp437_to_ascii(uint8_t ch) {
  if (ch < 32) return {kAsciiSymbols[ch]};
  if (ch < 127) return {char(ch)};
  if (ch == 127) return {'^'};  // the house
  if (ch < 176) return {kAsciiLetters[ch - 128u]};
  if (ch < 219) return {kLineDrawing[ch - 176u], true};
  if (ch < 224) return {kAsciiBlocks[ch - 219u]};
  return {kAsciiGreekAndMaths[ch - 224u]};
}

}  // namespace kv
