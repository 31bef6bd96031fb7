#pragma once
// Text from outside (arguments, data files, other programs) as an error
// message shows it: every byte that is not printable UTF-8 (control
// characters, C1 controls, bytes of no character) as \xHH, so that a message
// never sends a terminal a control sequence.

#include <string>
#include <string_view>

namespace kv {

std::string printable_text(std::string_view text);

}  // namespace kv
