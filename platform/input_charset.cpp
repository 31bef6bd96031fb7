/*
 * Builds the table for bytes 0x80 to 0xFF once, folding unmapped bytes and results of 0 into -1,
 * which KeyDecoder counts as refused.
 */
#include "platform/input_charset.h"

#include "platform/cp437.h"

namespace kv {

InputCharset InputCharset::single_byte(const std::array<uint32_t, 128>& unicode_of_high) {
  InputCharset c;
  c.utf8_ = false;
  for (std::size_t i = 0; i < c.high_.size(); ++i) {
    const uint32_t u = unicode_of_high[i];
    c.high_[i] = int16_t(u == 0 ? -1 : cp437_from_unicode(u));
    if (c.high_[i] == 0) c.high_[i] = -1;  // character 0 is half an extended key
  }
  return c;
}

}  // namespace kv
