/*
 * Repeats write(2) on the part of the view still unsent, since one call may take less than asked.
 */
#include "platform/atomic_file.h"

#include <unistd.h>

#include <cerrno>

namespace kv {

int write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t k = ::write(fd, bytes.data(), bytes.size());
    if (k < 0 && errno == EINTR) continue;
    if (k < 0) return errno;
    bytes.remove_prefix(std::size_t(k));
  }
  return 0;
}

}  // namespace kv
