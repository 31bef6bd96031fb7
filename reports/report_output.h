#pragma once
// Where a report made outside the screens goes: standard output or the
// --output file (platform/output_file.h says what becomes of each kind of
// path); as its bytes, or as what a program beside the running one makes of
// them: the PDF the PDF printer makes of a printout, the picture the chart
// drawing program makes of a chart. The report is passed on as it is made.

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/host.h"
#include "platform/pdf_printer_binding.h"
#include "reports/report_stream.h"

namespace kv {

// What the host tells a report command.
struct ReportEnvironment {
  LocalDate today;                // the default report day; "DATE PREPARED"
  std::string stamp;              // now in UTC, YYYYMMDDTHHMMSSZ
  std::string program_directory;  // where the PDF printer and the chart drawing program are
};

// Today, now and the running program's directory.
ReportEnvironment host_report_environment();

// Makes the report into the stream.
using ReportMaker = std::function<void(ReportStream&)>;

// A program, found in the running program's directory (never through PATH),
// that the report's bytes go through on their way out.
struct ReportFilter {
  const char* program;      // its file name
  const char* name;         // "the PDF printer", when it cannot be started
  std::string_view format;  // the --format it makes
  const char* made;         // "PDF": what it makes, when that is not for a terminal
};

inline constexpr ReportFilter kPdfPrinterFilter{kPdfPrinterProgram, "the PDF printer", "pdf",
                                                "PDF"};

enum class Delivery {
  done,
  to_terminal,  // refused: what the filter makes goes to a file or a pipe
};

// The output could not be made or written, or the PDF printer failed: the
// file's name (or standard output) and why.
struct DeliveryFault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Writes the report to `output` when given, else to out_fd; through the
// filter when there is one. Throws DeliveryFault; what `make` throws passes
// through, and the output then stays as it was where it can.
Delivery deliver_report(const ReportMaker& make, const ReportFilter* filter,
                        const std::optional<std::string>& output, const ReportEnvironment& env,
                        int out_fd);

}  // namespace kv
