#include "ui/wait_key_or_click.h"

#include "ui/console.h"

namespace kv {

namespace {

// An extended key is a zero byte and its scan code: 0 and 59 give 256 + 59 = 315.
int key_code(const std::string& k) {
  if (k.size() == 2 && k[0] == '\0') return 256 + uint8_t(k[1]);
  return uint8_t(k[0]);
}

// After a button went down: waits until all buttons are up.
int finish_click(Console& console, int mask) {
  for (;;) {
    Input in = console.wait_input(-1);
    if (in.kind == InputKind::mouse_down) mask |= in.buttons;
    if (in.kind == InputKind::mouse_up) return 512 + mask;
  }
}

// Mouse tracking for the length of one wait, however it ends.
class MouseTracked {
 public:
  explicit MouseTracked(Host& host) : host_(host) { host_.track_mouse(true); }
  ~MouseTracked() { host_.track_mouse(false); }
  MouseTracked(const MouseTracked&) = delete;
  MouseTracked& operator=(const MouseTracked&) = delete;

 private:
  Host& host_;
};

}  // namespace

int wait_key_or_click(Console& console, int ticks) {
  Host& host = console.host();
  // From before the keys are discarded, so that one wait after another (the
  // logo's frames) keeps the mouse tracked throughout.
  const MouseTracked tracked(host);
  console.discard_keys();
  const int64_t deadline = host.monotonic_us() + int64_t(ticks) * kTickUs;
  int result = 0;
  for (;;) {
    int64_t timeout = -1;
    if (ticks != 0) {
      timeout = deadline - host.monotonic_us();
      if (timeout <= 0) break;
    }
    Input in = console.wait_input(timeout);
    if (in.kind == InputKind::key && !in.key.empty()) {
      result = key_code(in.key);
      break;
    }
    if (in.kind == InputKind::mouse_down) {
      result = finish_click(console, in.buttons);
      break;
    }
  }
  console.discard_keys();
  return result;
}

}  // namespace kv
