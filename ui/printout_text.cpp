/*
 * Collects line feeds and printable bytes in a buffer, then converts it in one go.
 */
#include "ui/printout_text.h"

#include "platform/escp_page_model.h"
#include "platform/cp437_text.h"

namespace kv {

namespace {

constexpr char kEsc = 27;

}  // namespace

std::string printout_text(std::string_view printout) {
  std::string plain;
  plain.reserve(printout.size());
  for (std::size_t i = 0; i < printout.size();) {
    const char c = printout[i];
    if (c == kEsc) {
      i += escp::escape_sequence_length(printout.substr(i));
      continue;
    }
    ++i;
    // Unsigned, so that bytes such as 0x82 pass the 0x20 test even where char is signed.
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '\n' || (u >= 0x20 && u != 0x7F)) plain += c;
  }
  return utf8_from_cp437(plain);
}

}  // namespace kv
