/*
 * Sends a finished report to a descriptor, either as it stands or through the PDF printer run as a
 * filter. deliver_report picks the target and send_report fills it. A filter that runs but fails
 * is a Delivery value, while a failed write or start is thrown as DeliveryFault.
 */
#include "ui/report_delivery.h"

#include <unistd.h>

#include <cstring>

#include "platform/atomic_file.h"
#include "platform/descriptor_write.h"
#include "platform/filter_program.h"
#include "platform/local_clock.h"
#include "platform/pdf_printer_binding.h"
#include "platform/program_switch.h"

namespace kv {

namespace {

// The bytes, or the PDF the PDF printer makes of them, into fd. False when
// the PDF printer failed.
bool send_report(const ReportBytes& report, const ReportEnvironment& env, int fd,
                 const std::string& where) {
  if (!report.through_pdf_printer) {
    if (const int err = write_all(fd, report.bytes); err != 0)
      throw DeliveryFault("cannot write to " + where + ": " + std::strerror(err));
    return true;
  }
  const std::string program = env.program_directory + "/" + kPdfPrinterProgram;
  const FilterResult r = run_filter(program, report.bytes, fd);
  if (!r.started)
    throw DeliveryFault("--format pdf: the PDF printer " + program +
                        " cannot be started: " + std::strerror(r.start_errno));
  return r.status == 0;
}

Delivery delivered(bool sent) {
  return sent ? Delivery::done : Delivery::pdf_printer_failed;
}

}  // namespace

ReportEnvironment host_report_environment() {
  return {local_today(), utc_stamp(), executable_directory()};
}

Delivery deliver_report(const ReportBytes& report, const std::optional<std::string>& output,
                        const ReportEnvironment& env, int out_fd) {
  if (!output) {
    // Checked before the filter starts, so no PDF bytes reach the terminal; a report sent as its
    // own bytes may go there.
    if (report.through_pdf_printer && ::isatty(out_fd)) return Delivery::pdf_to_terminal;
    return delivered(send_report(report, env, out_fd, "standard output"));
  }
  try {
    AtomicFile file(*output);
    // Returns without commit(), so a partly made PDF does not become the output file.
    if (!send_report(report, env, file.fd(), *output)) return Delivery::pdf_printer_failed;
    file.commit();
  } catch (const AtomicFileError& e) {
    // Callers meet one exception type; a DeliveryFault from send_report is not caught here and
    // passes through.
    throw DeliveryFault(e.what());
  }
  return Delivery::done;
}

}  // namespace kv
