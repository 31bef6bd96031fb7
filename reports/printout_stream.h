#pragma once
// A print job run outside the screens on a host without a terminal, its
// printed bytes passed on as the job sends them: as they are (for the PDF
// printer), or as plain text.

#include <functional>
#include <string>
#include <string_view>

#include "platform/host.h"
#include "reports/report_stream.h"
#include "ui/console.h"
#include "ui/print_channel.h"

namespace kv {

using PrintJobRun = std::function<void(Console&, PrintChannel&)>;

// The job's bytes into `out`; the host's date is `today`.
void stream_printout(LocalDate today, const PrintJobRun& job, ReportStream& out);

// The job as plain text into `out`: ESC/P sequences and control bytes left
// out, except the line end and the form feed between pages; CR LF becomes
// LF, and code page 437 becomes UTF-8.
void stream_printout_text(LocalDate today, const PrintJobRun& job, ReportStream& out);

// Printer bytes as that text, for a whole printout.
std::string plain_printout_text(std::string_view printout);

}  // namespace kv
