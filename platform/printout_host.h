#pragma once
// A host without a terminal, for printouts made outside the screens: nothing
// is shown, no key ever comes, the clock stands still, and every byte sent to
// a printer port is handed on to one place as it comes, whichever port it is.

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/host.h"

namespace kv {

class PrintoutHost : public Host {
 public:
  PrintoutHost(LocalDate today, std::function<void(std::string_view)> printed)
      : today_(today), printed_(std::move(printed)) {}

  void present(const ScreenImage&) override {}
  void scrolled(int, int) override {}
  Input wait_input(int64_t) override { return {}; }
  void bell() override {}
  int64_t monotonic_us() override { return 0; }
  void sleep_us(int64_t) override {}
  LocalDate today() override { return today_; }
  double seconds_since_midnight() override { return 0; }
  bool printer_send(int, std::string_view bytes) override {
    printed_(bytes);
    return true;
  }
  bool printer_finish(int) override { return true; }
  void switch_program(const std::string&, std::string_view) override {}
  std::optional<std::string> inherited_state() override { return std::nullopt; }

 private:
  LocalDate today_;
  std::function<void(std::string_view)> printed_;
};

}  // namespace kv
