#pragma once
// A host that prints through the real printer devices (LPTn.PRN in the
// current directory, or what KV45_LPTn names) and is otherwise silent: no
// screen, no keys, a fixed day and a clock that stands still.

#include <optional>
#include <string>
#include <string_view>

#include "platform/host.h"
#include "platform/printer_device.h"

namespace kv::bench {

class PrintingHost : public Host {
 public:
  void present(const ScreenImage&) override {}
  void scrolled(int, int) override {}
  Input wait_input(int64_t) override { return {}; }
  void bell() override {}
  int64_t monotonic_us() override { return 0; }
  void sleep_us(int64_t) override {}
  LocalDate today() override { return {6, 7, 1995}; }
  double seconds_since_midnight() override { return 36000; }
  bool printer_send(int port, std::string_view bytes) override { return devices.send(port, bytes); }
  bool printer_finish(int port) override { return devices.finish(port); }
  void printer_give_up(int port) override { devices.give_up(port); }
  void set_printer_interrupt(std::string_view) override {}
  void switch_program(const std::string&, std::string_view) override {}
  std::optional<std::string> inherited_state() override { return std::nullopt; }

  PrinterDevices devices;
};

}  // namespace kv::bench
