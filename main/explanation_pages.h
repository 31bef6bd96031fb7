#pragma once
// The fixed texts that explain what a biorhythm is: five screen pages and the
// longer printed version of the same explanation.

#include <span>
#include <string_view>

#include "ui/question.h"

namespace kv {

// One screen page: its text lines, then the letters written again in white
// over them (the markers such as "(P)" and the quoted letters).
struct ExplanationPage {
  std::span<const DrawnText> lines;
  std::span<const DrawnText> letters;
};

// A printed line: `indent` spaces, then the text; an empty line has neither.
struct PrintedLine {
  int indent = 0;
  std::string_view text;
};

std::span<const ExplanationPage> explanation_pages();
std::span<const PrintedLine> printed_explanation();

}  // namespace kv
