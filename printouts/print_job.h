#pragma once
// One print job of a chart request, as both front-ends run it: the channel it
// goes out on, what it prints, and what its pages learn of the printer.

#include <functional>

#include "core/chart_request.h"
#include "platform/host.h"
#include "ui/print_channel.h"

namespace kv {

struct PrintJob {
  PrintChannel& printer;
  const ChartRequest& request;
  LocalDate today;  // the date prepared on every chart page
  // Runs after every printed day, so that F10 typed meanwhile leaves the job
  // at once (it throws).
  std::function<void()> after_each_day = [] {};
  // The print style's choice, read by each page start from the printer's
  // settings: true for the "Lasers/Single Sheet" style.
  bool single_sheet = false;
};

}  // namespace kv
