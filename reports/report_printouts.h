#pragma once
// The printouts of the report commands: the very bytes the screens send to
// the printer for the same request, made on a host without a terminal.

#include <array>
#include <string>

#include "core/chart_request.h"
#include "core/comparison.h"
#include "platform/host.h"

namespace kv {

// The chart job (its cover sheet first when asked for), as the print job of
// the chart dialog prints it on `today`. Data files are read as the job
// reads them (DataFileError).
std::string chart_printout(const ChartRequest& request, LocalDate today);
// The forecast heading and the reading of the day, ended by the form feed.
std::string forecast_printout(const ChartRequest& request);
// The comparison report as KV45MOD3 prints it.
std::string comparison_printout(const CalendarDate& date,
                                const std::array<ComparisonPerson, 2>& persons);

}  // namespace kv
