#pragma once
// The question where a report goes, "(S)creen or (P)rinter?", in its box
// under the report's title line, and the printer prompt that follows P.

#include <string_view>

#include "ui/console.h"

namespace kv {

struct OutputQuestion {
  ScreenText title;  // "Print Forecast to", on row 13
  Scheme box;
  bool esc_gives_up = true;  // otherwise ESC is ignored, as every other key
};

enum class ReportOutput { screen, printer, given_up };

// Draws the box and the question and takes S or P. After P the printer
// prompt stands until a key.
ReportOutput ask_output(Console& console, const OutputQuestion& question);

}  // namespace kv
