/*
 * Holds the table of readings against a hand-kept table of shapes, and the lookup against codes it
 * must refuse. One index picks the same row from both tables, so their order has to agree and a
 * block added to one needs its row at the same place in the other. Shape and line format are
 * checked block by block; a last pass over the texts of all blocks looks for copies, which shapes
 * cannot reveal.
 */
#include "core/readings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kv {
namespace {

// The messages in text_line_fault spell out 10 and 59, so they change together with these two
// constants.
constexpr std::size_t kIndent = 10;
constexpr std::size_t kMaxTextWidth = 59;

// The shape every block must have: its code, its line count (blank lines included) and the
// number of text lines of each paragraph.
struct BlockShape {
  std::string_view code;
  std::size_t lines;
  std::vector<std::size_t> paragraphs;
};

// The line count is the paragraph lengths plus one blank line between neighbours: THJ has 9 + 3 +
// 3 text lines and 2 blanks, 17 in all.
const std::vector<BlockShape> kShapes = {
    {"THJ", 17, {9, 3, 3}},    {"TLJ", 16, {8, 2, 4}}, {"HHL", 9, {4, 4}},
    {"HLH", 12, {2, 2, 3, 2}}, {"LHH", 8, {2, 2, 2}},  {"HHC", 10, {3, 3, 2}},
    {"HCH", 7, {3, 3}},        {"HCC", 10, {3, 2, 3}}, {"HCL", 9, {3, 2, 2}},
    {"HLC", 11, {3, 2, 4}},    {"CHH", 9, {2, 2, 3}},  {"CHC", 11, {2, 2, 2, 2}},
    {"CHL", 8, {3, 2, 1}},     {"CCH", 9, {3, 2, 2}},  {"CLH", 8, {3, 1, 2}},
    {"CCL", 8, {2, 2, 2}},     {"CLC", 9, {3, 2, 2}},  {"CLL", 10, {3, 3, 2}},
    {"LHC", 10, {2, 3, 3}},    {"LCH", 12, {4, 3, 3}}, {"LCC", 10, {3, 2, 3}},
    {"LCL", 10, {3, 4, 1}},    {"LLC", 8, {2, 2, 2}},  {"CCC", 10, {4, 2, 2}},
    {"HLL", 9, {5, 3}},        {"LHL", 10, {3, 2, 3}}, {"LLH", 9, {5, 3}},
    {"HHH", 16, {6, 4, 4}},    {"LLL", 11, {3, 2, 4}},
};

// Text lines per paragraph, where one blank line ends a paragraph. Leading, trailing or doubled
// blank lines show up as paragraphs of length 0.
std::vector<std::size_t> paragraph_lengths(const Reading& reading) {
  // Starts with one open paragraph, so a reading without lines gives {0}, not an empty list.
  std::vector<std::size_t> lengths{0};
  for (std::string_view line : reading.lines) {
    if (line.empty()) {
      lengths.push_back(0);
    } else {
      ++lengths.back();
    }
  }
  return lengths;
}

// Empty when the line is a well-formed text line, otherwise what is wrong with it.
std::string text_line_fault(std::string_view line) {
  // Has to come first: it guarantees at least one character after the indent, without which
  // front() and back() below would be undefined.
  if (line.size() <= kIndent) return "too short for indent and text";
  if (line.substr(0, kIndent) != std::string(kIndent, ' ')) return "indent not 10 spaces";
  const std::string_view text = line.substr(kIndent);
  if (text.front() == ' ') return "indent longer than 10 spaces";
  if (text.back() == ' ') return "trailing space";
  if (text.size() > kMaxTextWidth) return "text wider than 59 characters";
  for (char c : text) {
    // Bytes above 127 are caught whether char is signed or not: as negative values they fall below
    // the space, as positive ones they lie above '~'.
    if (c < ' ' || c > '~') return "character outside printable ASCII";
    if (c >= 'a' && c <= 'z') return "lower-case letter";
  }
  return "";
}

class ReadingBlock : public ::testing::TestWithParam<std::size_t> {
 protected:
  const BlockShape& shape() const { return kShapes[GetParam()]; }
  const Reading& reading() const { return all_readings()[GetParam()]; }
};

TEST_P(ReadingBlock, CodeAndPlaceInTheSearchOrder) {
  // An assertion, so that tables of different length stop this test before reading() indexes past
  // the end.
  ASSERT_EQ(all_readings().size(), kShapes.size());
  EXPECT_EQ(reading().code, shape().code);
  // Compares addresses: the lookup must return the table's own element, and a code used twice
  // would fail for one of its two blocks.
  EXPECT_EQ(find_reading(shape().code), &reading());
}

TEST_P(ReadingBlock, LineCountAndParagraphs) {
  EXPECT_EQ(reading().lines.size(), shape().lines);
  EXPECT_EQ(paragraph_lengths(reading()), shape().paragraphs);
}

TEST_P(ReadingBlock, EveryTextLineIsIndentedUpperCaseAndFits) {
  for (std::size_t i = 0; i < reading().lines.size(); ++i) {
    const std::string_view line = reading().lines[i];
    // Blank lines separate paragraphs; text_line_fault would call them too short.
    if (line.empty()) continue;
    EXPECT_EQ(text_line_fault(line), "") << "line " << i + 1 << ": \"" << line << "\"";
  }
}

INSTANTIATE_TEST_SUITE_P(AllCodes, ReadingBlock, ::testing::Range<std::size_t>(0, kShapes.size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           // The code becomes the end of the test's name, and gtest accepts only
                           // unique names there.
                           return std::string(kShapes[info.param].code);
                         });

// A block copied into a second slot keeps its shape, so only its text gives it away.
TEST(Readings, NoTwoBlocksShareAParagraph) {
  std::vector<std::string> paragraphs;
  for (const Reading& reading : all_readings()) {
    std::string paragraph;
    for (std::string_view line : reading.lines) {
      if (line.empty()) {
        paragraphs.push_back(paragraph);
        paragraph.clear();
      } else {
        // The line break keeps the division into lines part of the comparison.
        paragraph.append(line).append("\n");
      }
    }
    // No blank line follows the last paragraph, so the loop has not stored it yet.
    paragraphs.push_back(paragraph);
  }
  std::sort(paragraphs.begin(), paragraphs.end());
  const auto twice = std::adjacent_find(paragraphs.begin(), paragraphs.end());
  // The message is evaluated only on failure, so the end iterator is not dereferenced when no pair
  // is found.
  EXPECT_EQ(twice, paragraphs.end()) << *twice;
}

TEST(Readings, CodesOutsideTheTableFindNothing) {
  // Wrong case, wrong letters and wrong lengths from 0 to 4. The three NULs need an explicit
  // length, since the bare literal would convert to an empty view.
  const std::vector<std::string_view> unknown = {
      "thj", "Hhh", "lll", "ABC", "   ", std::string_view("\0\0\0", 3), "", "TH", "THJX", "HH ",
  };
  for (std::string_view code : unknown) {
    EXPECT_EQ(find_reading(code), nullptr) << "\"" << code << "\"";
  }
}

}  // namespace
}  // namespace kv
