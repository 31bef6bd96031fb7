#pragma once
// How the keyboard's text arrives: in UTF-8, or one byte a character in a
// single-byte character set, each read as its code page 437 character.

#include <array>
#include <cstdint>

namespace kv {

class InputCharset {
 public:
  static InputCharset utf8() { return InputCharset(); }
  // One byte a character; `unicode_of_high[b - 0x80]` is the Unicode code
  // point of byte b (0: the byte is no character).
  static InputCharset single_byte(const std::array<uint32_t, 128>& unicode_of_high);

  bool is_utf8() const { return utf8_; }
  // The code page 437 character of byte 0x80-0xFF in a single-byte set; -1
  // when code page 437 lacks it.
  int cp437_of(uint8_t byte) const { return byte < 0x80 ? byte : high_[byte - 0x80]; }

 private:
  bool utf8_ = true;
  std::array<int16_t, 128> high_{};
};

}  // namespace kv
