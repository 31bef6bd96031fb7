/*
 * Takes text from the front, one character at a time, copying printable ASCII and whole valid
 * UTF-8 characters and escaping any other byte. A bad sequence gives up only its first byte, so
 * reading resumes at the very next one.
 */
#include "reports/message_text.h"

#include <cstdio>

namespace kv {

namespace {

void escaped(std::string& out, unsigned char byte) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "\\x%02x", unsigned(byte));
  out += hex;
}

// The length of the UTF-8 character at the start of `s` (a printable one,
// so not a C1 control), or 0.
std::size_t character_length(std::string_view s) {
  // Reads s[0], so `s` must not be empty.
  const unsigned char c = static_cast<unsigned char>(s[0]);
  std::size_t n = 0;
  if (c >= 0xC2 && c <= 0xDF)
    n = 2;
  else if (c >= 0xE0 && c <= 0xEF)
    n = 3;
  else if (c >= 0xF0 && c <= 0xF4)
    n = 4;
  // A character cut off by the end of the text stops here, before the reads below could pass that
  // end.
  if (n == 0 || s.size() < n) return 0;
  for (std::size_t i = 1; i < n; ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0;
  const unsigned char second = static_cast<unsigned char>(s[1]);
  if (c == 0xC2 && second < 0xA0) return 0;   // U+0080 to U+009F
  if (c == 0xE0 && second < 0xA0) return 0;   // overlong
  if (c == 0xED && second >= 0xA0) return 0;  // surrogates
  if ((c == 0xF0 && second < 0x90) || (c == 0xF4 && second >= 0x90)) return 0;
  return n;
}

}  // namespace

std::string printable_text(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    const unsigned char c = static_cast<unsigned char>(text[0]);
    if (c >= 0x20 && c < 0x7F) {
      out += char(c);
      text.remove_prefix(1);
    } else if (const std::size_t n = c >= 0x80 ? character_length(text) : 0; n > 0) {
      out.append(text.substr(0, n));
      text.remove_prefix(n);
    } else {
      // The bytes E2 82 41 come out as \xe2\x82A: the broken character is escaped and the letter
      // kept.
      escaped(out, c);
      text.remove_prefix(1);
    }
  }
  return out;
}

}  // namespace kv
