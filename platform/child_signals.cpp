/*
 * Restores the default actions before clearing the mask, so that a signal blocked until then meets
 * the default, not an inherited handler.
 */
#include "platform/child_signals.h"

#include <csignal>

namespace kv {

void default_signals_in_child() {
  struct sigaction deflt {};
  deflt.sa_handler = SIG_DFL;
  sigemptyset(&deflt.sa_mask);
  // The system refuses this for SIGKILL and SIGSTOP; the result is ignored and the loop goes on.
  for (int sig = 1; sig < NSIG; ++sig) ::sigaction(sig, &deflt, nullptr);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

}  // namespace kv
