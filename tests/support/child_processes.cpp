/*
 * Asks waitid with WNOWAIT, so an ended child stays waitable for whoever must reap it.
 */
#include "support/child_processes.h"

#include <sys/wait.h>

namespace kv::test {

Children children() {
  siginfo_t info{};
  if (::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) != 0) return Children::none;
  // With WNOHANG, success without an ended child leaves si_pid at 0.
  return info.si_pid == 0 ? Children::running : Children::ended;
}

}  // namespace kv::test
