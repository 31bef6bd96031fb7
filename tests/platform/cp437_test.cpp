/*
 * Checks the conversions between code page 437 and UTF-8, Unicode code points and seven-bit
 * terminal characters. The first two tests run the UTF-8 form through a strict decoder of their
 * own, so a malformed sequence shows up as -1 instead of passing as text. The others compare with
 * tables of known glyphs and with the shapes that line-drawing characters share.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace kv {
namespace {

// The one code point of a strictly valid UTF-8 text, or -1.
long single_code_point(std::string_view s) {
  if (s.empty()) return -1;
  const uint8_t b = uint8_t(s[0]);
  // The high bits of the first byte give the length. For U+2502, bytes E2 94 82, E2 >> 4 is 14, so
  // n is 3; the mask 0x7F >> 3 keeps 2, and the two continuation bytes build 0x94 and then 0x2502.
  const std::size_t n = b < 0x80         ? 1
                        : (b >> 5) == 6  ? 2
                        : (b >> 4) == 14 ? 3
                        : (b >> 3) == 30 ? 4
                                         : 0;
  if (n == 0 || s.size() != n) return -1;
  long cp = n == 1 ? b : b & (0x7F >> n);
  for (std::size_t i = 1; i < n; ++i) {
    if ((uint8_t(s[i]) & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (uint8_t(s[i]) & 0x3F);
  }
  // The smallest code point that needs each length. C0 AF decodes to 0x2F, which is below 0x80 and
  // therefore an overlong form.
  static constexpr long kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[n] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return -1;
  return cp;
}

TEST(Cp437, EveryCharacterIsOnePrintableGlyph) {
  for (int ch = 0; ch < 256; ++ch) {
    const long cp = single_code_point(cp437_to_utf8(uint8_t(ch)));
    // Also stops on the decoder's -1. The next check rules out DEL and the control range 0x80 to
    // 0x9F.
    ASSERT_GE(cp, 0x20) << ch;
    ASSERT_FALSE(cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) << ch;
  }
}

TEST(Cp437, RoundTripThroughUnicode) {
  // 0 and 255 are left out because both show as a space, and a space converts back to 32.
  for (int ch = 1; ch < 255; ++ch) {
    const long cp = single_code_point(cp437_to_utf8(uint8_t(ch)));
    EXPECT_EQ(uint32_t(cp), cp437_code_point(uint8_t(ch))) << ch;
    EXPECT_EQ(cp437_from_unicode(uint32_t(cp)), ch) << ch;
  }
  EXPECT_EQ(cp437_from_unicode(0xA0), 255);  // the no-break space
}

TEST(Cp437, KnownGlyphs) {
  // The codes below 32 stand for pictures here, not for control functions: 13 is a note and not a
  // carriage return.
  struct {
    uint8_t ch;
    const char* utf8;
  } const cases[] = {
      {0, " "},        {1, "\u263A"},   {3, "\u2665"},   {7, "\u2022"},   {10, "\u25D9"},
      {13, "\u266A"},  {27, "\u2190"},  {31, "\u25BC"},  {'A', "A"},      {127, "\u2302"},
      {128, "\u00C7"}, {179, "\u2502"}, {196, "\u2500"}, {201, "\u2554"}, {219, "\u2588"},
      {220, "\u2584"}, {223, "\u2580"}, {225, "\u00DF"}, {251, "\u221A"}, {254, "\u25A0"},
      {255, " "},
  };
  for (const auto& c : cases) EXPECT_EQ(cp437_to_utf8(c.ch), c.utf8) << int(c.ch);
}

// No similar letter is put in for a missing one: A grave gives -1 although "A" exists. Beta is
// accepted for 225, whose own glyph is the sharp s.
TEST(Cp437, CodePointsWithoutACharacter) {
  EXPECT_EQ(cp437_from_unicode(0x20AC), -1);   // euro sign
  EXPECT_EQ(cp437_from_unicode(0x1F600), -1);  // emoji
  EXPECT_EQ(cp437_from_unicode(0x00C0), -1);   // A grave
  EXPECT_EQ(cp437_from_unicode(0x03B2), 225);  // beta, the usual stand-in for the sharp s
}

TEST(Cp437, SevenBitsForEveryCharacter) {
  for (int ch = 0; ch < 256; ++ch) {
    const AsciiGlyph g = cp437_to_ascii(uint8_t(ch));
    ASSERT_TRUE(g.ch >= 0x20 && g.ch < 0x7F) << ch;
    // With line_drawing set, the byte selects a glyph of the VT100 special graphics set, in which
    // 'q' is the horizontal line, so it has to lie in the range which that set replaces.
    if (g.line_drawing) {
      EXPECT_TRUE(g.ch >= 0x5F && g.ch <= 0x7E) << ch;
    }
    if (ch >= 32 && ch < 127) {
      EXPECT_EQ(g, (AsciiGlyph{char(ch)})) << ch;
    }
    // Shades and box lines, 176 to 218, need the graphics set. The full block at 219 falls outside
    // and becomes a plain '#'.
    EXPECT_EQ(g.line_drawing, ch >= 176 && ch <= 218) << ch;
  }
  // Double and mixed lines take the shape of their single line.
  const std::pair<uint8_t, uint8_t> shapes[] = {
      {205, 196}, {186, 179}, {201, 218}, {187, 191}, {200, 192}, {188, 217}, {206, 197},
      {204, 195}, {185, 180}, {203, 194}, {202, 193}, {213, 218}, {184, 191}, {212, 192},
      {190, 217}, {181, 180}, {199, 195}, {209, 194}, {208, 193}, {215, 197}};
  for (const auto& [twin, single] : shapes)
    EXPECT_EQ(cp437_to_ascii(twin), cp437_to_ascii(single)) << int(twin);
  const std::pair<uint8_t, AsciiGlyph> known[] = {
      {196, {'q', true}}, {179, {'x', true}}, {218, {'l', true}}, {217, {'j', true}},
      {197, {'n', true}}, {177, {'a', true}}, {0, {' '}},         {255, {' '}},
      {219, {'#'}},       {130, {'e'}},       {154, {'U'}},       {251, {'v'}},
      {248, {'o'}},       {16, {'>'}},        {27, {'<'}},        {241, {'+'}},
  };
  for (const auto& [ch, glyph] : known) EXPECT_EQ(cp437_to_ascii(ch), glyph) << int(ch);
}

}  // namespace
}  // namespace kv
