/*
 * Runs the job on a console and printer that are flushed and destroyed before the host's collected
 * bytes are read.
 */
#include "ui/printout_capture.h"

#include "platform/printout_host.h"

namespace kv {

std::string captured_printout(LocalDate today,
                              const std::function<void(Console&, PrintChannel&)>& job) {
  PrintoutHost host(today);
  {
    Console console(host);
    PrintChannel printer(host);
    job(console, printer);
    printer.flush();
  }
  return host.printout();
}

}  // namespace kv
