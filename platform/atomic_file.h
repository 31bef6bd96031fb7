#pragma once
// Writing everything to a file descriptor.

#include <string_view>

namespace kv {

// Writes all of `bytes` to fd; the errno value of a failure, or 0.
int write_all(int fd, std::string_view bytes);

}  // namespace kv
