#pragma once
// A printout as plain text: the lines it prints, without the printer's
// control bytes.

#include <string>
#include <string_view>

namespace kv {

// ESC/P sequences (by their lengths), form feeds and the other control bytes
// are left out, CR LF becomes LF, and code page 437 becomes UTF-8.
std::string printout_text(std::string_view printout);

}  // namespace kv
