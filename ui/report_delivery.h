#pragma once
// Where a report made outside the screens goes: standard output, or an
// --output file that appears whole or not at all; as its bytes, or as the PDF
// the PDF printer program makes of a printout.

#include <optional>
#include <stdexcept>
#include <string>

#include "platform/host.h"

namespace kv {

// What the host tells a report command.
struct ReportEnvironment {
  LocalDate today;                // the default report day; "DATE PREPARED"
  std::string stamp;              // now in UTC, YYYYMMDDTHHMMSSZ
  std::string program_directory;  // where the PDF printer program is
};

// Today, now and the running program's directory.
ReportEnvironment host_report_environment();

struct ReportBytes {
  std::string bytes;
  bool through_pdf_printer = false;  // the bytes are a printout to make a PDF of
};

enum class Delivery {
  done,
  pdf_printer_failed,  // it has said why on standard error
  pdf_to_terminal,     // refused: a PDF goes to a file or a pipe
};

// The output could not be made or written: the file's name or standard
// output, and why.
struct DeliveryFault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Writes the report to `output` when given, else to out_fd. Throws
// DeliveryFault.
Delivery deliver_report(const ReportBytes& report, const std::optional<std::string>& output,
                        const ReportEnvironment& env, int out_fd);

}  // namespace kv
