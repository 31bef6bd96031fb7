#include "core/printout_files.h"

#include <string_view>

#include "core/number_text.h"
#include "core/record_file.h"
#include "core/typed_number.h"
#include "core/upper_case.h"

namespace kv {

namespace {

constexpr std::size_t kLinesRecordSize = 128;
constexpr std::size_t kLinesFieldWidth = 2;

constexpr std::size_t kDealerRecordSize = 321;
constexpr char kPreparerFlag = '@';
constexpr std::size_t kPreparerLineWidth = 80;
constexpr int kPreparerLines = 4;

// A preparer line's text: what comes before its first two spaces; a line
// without two spaces is taken whole, without its trailing padding.
std::string preparer_text(std::string_view field) {
  const std::size_t end = field.find("  ");
  if (end != std::string_view::npos) return upper_case(field.substr(0, end));
  const std::size_t last = field.find_last_not_of(std::string_view(" \0", 2));
  return upper_case(field.substr(0, last == std::string_view::npos ? 0 : last + 1));
}

}  // namespace

int read_lines_per_page() {
  const std::string record = RecordFile(kLinesFile, kLinesRecordSize).read(1);
  return int(round_half_even(leading_number(std::string_view(record).substr(0, kLinesFieldWidth))));
}

std::optional<std::vector<std::string>> read_preparer_lines() {
  const std::string record = RecordFile(kDealerFile, kDealerRecordSize).read(1);
  if (record[0] != kPreparerFlag) return std::nullopt;
  std::vector<std::string> lines;
  for (int n = 0; n < kPreparerLines; ++n) {
    const std::string_view field = std::string_view(record).substr(
        1 + std::size_t(n) * kPreparerLineWidth, kPreparerLineWidth);
    // An empty fourth line is left out.
    const bool last = n == kPreparerLines - 1;
    if (last && field == std::string(kPreparerLineWidth, ' ')) continue;
    lines.push_back(preparer_text(field));
  }
  return lines;
}

}  // namespace kv
