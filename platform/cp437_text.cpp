/*
 * Converts whole texts through the glyph tables of platform/cp437.h, one byte per character on the
 * code page side. Reading UTF-8 decodes a sequence, looks its code point up, then lets the reading
 * mode decide between '?' and refusal.
 */
#include "platform/cp437_text.h"

#include <cstdint>

#include "platform/cp437.h"

namespace kv {

namespace {

// The code point of the UTF-8 sequence at text[i], moving i past it; -1 for
// a malformed or overlong sequence or a surrogate.
long next_code_point(std::string_view text, std::size_t& i) {
  const uint8_t lead = uint8_t(text[i++]);
  if (lead < 0x80) return lead;
  int more = 0;
  long cp = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    more = 1;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    more = 2;
    cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    more = 3;
    cp = lead & 0x07;
  } else {
    return -1;
  }
  for (int k = 0; k < more; ++k) {
    // The byte that breaks a sequence is not consumed, so it is read afresh: leniently, E2 41
    // gives "?A".
    if (i >= text.size() || (uint8_t(text[i]) & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (uint8_t(text[i++]) & 0x3F);
  }
  const long smallest[] = {0, 0x80, 0x800, 0x10000};
  // Overlong forms fail by length: E0 80 80 decodes to 0, below the 0x800 that three bytes must
  // reach.
  if (cp < smallest[more] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  return cp;
}

}  // namespace

std::string utf8_from_cp437(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const uint8_t ch = uint8_t(c);
    if (ch < 0x20 || ch == 0x7F)
      out += c;
    else
      out += cp437_to_utf8(ch);
  }
  return out;
}

std::optional<std::string> cp437_from_utf8(std::string_view text, Utf8Reading reading) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const bool one_byte = uint8_t(text[i]) < 0x80;
    const long cp = next_code_point(text, i);
    int ch = cp < 0 ? -1 : cp437_from_unicode(uint32_t(cp));
    // One-byte input is exempt, so a real LF survives, while U+2022, which maps to 7, becomes '?'
    // rather than a control byte.
    if (reading == Utf8Reading::lenient && !one_byte && (ch < 0x20 || ch == 0x7F)) ch = '?';
    if (ch < 0) return std::nullopt;
    out += char(ch);
  }
  return out;
}

}  // namespace kv
