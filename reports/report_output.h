#pragma once
// Where a report made outside the screens goes: standard output or the
// --output file (platform/output_file.h says what becomes of each kind of
// path); as its bytes, or as the PDF the PDF printer program makes of a
// printout. The report is passed on as it is made.

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/host.h"
#include "reports/report_stream.h"

namespace kv {

// What the host tells a report command.
struct ReportEnvironment {
  LocalDate today;                // the default report day; "DATE PREPARED"
  std::string stamp;              // now in UTC, YYYYMMDDTHHMMSSZ
  std::string program_directory;  // where the PDF printer program is
};

// Today, now and the running program's directory.
ReportEnvironment host_report_environment();

// Makes the report into the stream.
using ReportMaker = std::function<void(ReportStream&)>;

enum class Delivery {
  done,
  pdf_to_terminal,  // refused: a PDF goes to a file or a pipe
};

// The output could not be made or written, or the PDF printer failed: the
// file's name (or standard output) and why.
struct DeliveryFault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Writes the report to `output` when given, else to out_fd; through the PDF
// printer when `through_pdf_printer`. Throws DeliveryFault; what `make`
// throws passes through, and the output then stays as it was where it can.
Delivery deliver_report(const ReportMaker& make, bool through_pdf_printer,
                        const std::optional<std::string>& output, const ReportEnvironment& env,
                        int out_fd);

}  // namespace kv
