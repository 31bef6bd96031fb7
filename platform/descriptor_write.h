#pragma once
// Writing a whole byte string to a file descriptor: the one loop every
// writer of a descriptor uses. Only write(2) is called, so it may also run
// in a signal handler or between fork and exec.

#include <string_view>

namespace kv {

// Writes all of `bytes` to fd, again after an interruption and after a short
// write; 0 when all went out, else the errno value of the failure (EIO for a
// write that takes nothing).
int write_all(int fd, std::string_view bytes);

}  // namespace kv
