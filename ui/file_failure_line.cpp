#include "ui/file_failure_line.h"

#include <string>

#include "ui/console.h"

namespace kv {

namespace {

constexpr int kFailureRow = 24;

}  // namespace

void show_file_failure(Console& console, const DataFileError& failure) {
  console.use(palette::white_on_black);
  console.at(kFailureRow, 1,
             fit_field(std::string(" ") + failure.what() + " - nothing was changed", kCols));
}

void clear_file_failure(Console& console, const Scheme& background) {
  console.use(background);
  console.at(kFailureRow, 1, std::string(kCols, ' '));
}

}  // namespace kv
