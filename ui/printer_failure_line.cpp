#include "ui/printer_failure_line.h"

#include <string>

#include "core/record_file.h"
#include "ui/console.h"

namespace kv {

namespace {

constexpr int kRow = 24;
constexpr std::string_view kFailure = " PRINTER IS NOT RESPONDING - PLEASE CHECK ";
constexpr int kFailureCol = 20;

}  // namespace

void show_printer_failure_line(Console& console, const PrinterFailure& failure) {
  console.use(palette::blinking_failure);
  if (failure.reason.empty()) {
    console.at(kRow, kFailureCol, kFailure);
    return;
  }
  // The reason needs the room: the message moves to the row's start, and the
  // reason fills the row to its end, which must not scroll the screen.
  const int top = console.scroll_top(), bottom = console.scroll_bottom();
  console.set_scroll_region(1, kRows);
  console.at(kRow, 1, kFailure);
  console.use(palette::white_on_black);
  console.write(fit_field(failure.reason, std::size_t(kCols) - kFailure.size()));
  console.set_scroll_region(top, bottom);
}

void show_printer_failure_until_key(Console& console, const PrinterFailure& failure) {
  show_printer_failure_line(console, failure);
  try {
    console.wait_key();
  } catch (const F10Pressed&) {
  }
}

}  // namespace kv
