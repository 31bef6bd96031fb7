#pragma once
// The printouts of the report commands: the very bytes the screens send to
// the printer for the same request, as print jobs run on a host without a
// terminal (printout_stream.h).

#include <array>

#include "core/chart_request.h"
#include "core/comparison.h"
#include "platform/host.h"
#include "reports/printout_stream.h"

namespace kv {

// The chart job (its cover sheet first when asked for), as the print job of
// the chart dialog prints it on `today`. Data files are read as the job
// reads them (DataFileError).
PrintJobRun chart_print_job(const ChartRequest& request, LocalDate today);
// The forecast heading and the reading of the day, ended by the form feed.
PrintJobRun forecast_print_job(const ChartRequest& request);
// The comparison report as KV45MOD3 prints it.
PrintJobRun comparison_print_job(const CalendarDate& date,
                                 const std::array<ComparisonPerson, 2>& persons);

}  // namespace kv
