/*
 * Shrinks the view by what each write took, and stops on a zero return, which could otherwise
 * repeat without progress.
 */
#include "platform/descriptor_write.h"

#include <unistd.h>

#include <cerrno>

namespace kv {

int write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    bytes.remove_prefix(std::size_t(n));
  }
  return 0;
}

}  // namespace kv
