#pragma once
// The comparison report as a page: the heading with the two names and the
// date, and the four percentages. KV45MOD3 shows and prints it; KV45's
// compare command writes it.

#include <array>

#include "core/calendar.h"
#include "core/comparison.h"
#include "ui/print_channel.h"
#include "ui/report_page.h"

namespace kv {

ReportPage comparison_page(const CalendarDate& date, const std::array<ComparisonPerson, 2>& persons,
                           const CompatibilityResult& result);

// The page on the printer, then the form feed and the line end that end the
// report. Throws PrinterFailure.
void print_comparison_page(PrintChannel& printer, const ReportPage& page);

}  // namespace kv
