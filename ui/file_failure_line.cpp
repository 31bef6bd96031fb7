#include "ui/file_failure_line.h"

#include <string>

#include "ui/console.h"

namespace kv {

namespace {

constexpr int kFailureRow = 24;

}  // namespace

void show_file_failure(Console& console, const DataFileError& failure) {
  console.at(palette::white_on_black, kFailureRow, 1,
             fit_field(std::string(" ") + failure.what() + " - nothing was changed", kCols));
}

void show_fault_until_key(Console& console, const DataFileError& fault) {
  console.set_scroll_region(1, kRows);  // the full row 24 must not scroll the screen
  std::string line(1, ' ');
  line.append(fault.what()).append(" - PRESS ANY KEY ");
  line.resize(kCols, ' ');
  console.at(palette::white_on_black, kFailureRow, 1, line);
  try {
    console.wait_key();
  } catch (const F10Pressed&) {
    // F10 is a key like any other here: the way on is the same.
  }
}

void clear_file_failure(Console& console, const Scheme& background) {
  console.at(background, kFailureRow, 1, std::string(kCols, ' '));
}

}  // namespace kv
