#pragma once
// A host without a terminal, for printouts made outside the screens: nothing
// is shown, no key ever comes, the clock stands still, and every byte sent to
// a printer port is kept, whichever port it is.

#include <string>

#include "platform/host.h"

namespace kv {

class PrintoutHost : public Host {
 public:
  explicit PrintoutHost(LocalDate today) : today_(today) {}

  // Everything printed so far, in the order it was sent.
  const std::string& printout() const { return printout_; }

  void present(const ScreenImage&) override {}
  void scrolled(int, int) override {}
  Input wait_input(int64_t) override { return {}; }
  void bell() override {}
  int64_t monotonic_us() override { return 0; }
  void sleep_us(int64_t) override {}
  LocalDate today() override { return today_; }
  double seconds_since_midnight() override { return 0; }
  bool printer_send(int, std::string_view bytes) override {
    printout_.append(bytes);
    return true;
  }
  bool printer_finish(int) override { return true; }
  void switch_program(const std::string&, std::string_view) override {}
  std::optional<std::string> inherited_state() override { return std::nullopt; }

 private:
  LocalDate today_;
  std::string printout_;
};

}  // namespace kv
