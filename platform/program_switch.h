#pragma once
// The program switch: the running program is replaced by a sibling executable
// (same directory as the running one, never found through PATH), which
// continues on the same terminal. What the next program needs crosses in an
// inherited anonymous file named by KV45_HANDOVER_FD: the console state, what
// the terminal shows and the terminal mode the user had before the first
// program took the terminal over.

#include <termios.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/screen_renderer.h"

namespace kv {

inline constexpr const char* kHandoverVariable = "KV45_HANDOVER_FD";

struct Handover {
  std::string state;                     // the console's contents
  TerminalShadow shadow;                 // what the terminal shows
  std::optional<termios> original_mode;  // the user's terminal mode
};

std::string encode_handover(const Handover& h);
std::optional<Handover> decode_handover(std::string_view bytes);

// A program name that can only mean a file in the directory: not empty, no
// slash, not "." or "..".
bool is_plain_program_name(std::string_view name);

// An anonymous file holding `bytes`, left open across exec; -1 on failure.
int make_handover_file(std::string_view bytes);
// The handover named by KV45_HANDOVER_FD, if any: the file is read and
// closed and the variable removed.
std::optional<Handover> take_inherited_handover();

// The directory of the running executable ("" when it cannot be found).
std::string executable_directory();
// Replaces this process with `directory`/`name`, without arguments, with
// handover_fd named in the environment. Returns false (errno set) on failure,
// with the environment as it was.
bool exec_sibling(const std::string& directory, const std::string& name, int handover_fd);

}  // namespace kv
