#pragma once
// Whole texts between code page 437 (names, printouts) and UTF-8 (command
// lines, files for other programs).

#include <optional>
#include <string>
#include <string_view>

namespace kv {

// Printable characters as their PC glyphs; the line end LF stays LF and the
// other control bytes stay as they are.
std::string utf8_from_cp437(std::string_view text);
enum class Utf8Reading {
  strict,   // a text that is not UTF-8, or holds a character code page 437 has not, is refused
  lenient,  // such a sequence, or one that names a control character, reads as '?'
};

// The text in code page 437; empty when a strict reading refuses it.
std::optional<std::string> cp437_from_utf8(std::string_view text,
                                           Utf8Reading reading = Utf8Reading::strict);

}  // namespace kv
