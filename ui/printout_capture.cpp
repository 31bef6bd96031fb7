#include "ui/printout_capture.h"

#include "platform/printout_host.h"

namespace kv {

std::string captured_printout(LocalDate today, const std::function<void(Console&, Printer&)>& job) {
  PrintoutHost host(today);
  {
    Console console(host);
    Printer printer(host);
    job(console, printer);
    printer.flush();
  }
  return host.printout();
}

}  // namespace kv
