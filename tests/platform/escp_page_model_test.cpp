/*
 * Feeds printer byte streams to lay_out_pages and compares the resulting pages with a one-line
 * description. Each table entry goes through check, which turns the pages into text with dump, so
 * a difference in position, style or page count shows up in one string. The groups cover head
 * movement, print styles, escape sequences that must be skipped, and the rules for when a page
 * starts and ends.
 */
#include "platform/escp_page_model.h"

#include <gtest/gtest.h>

#include <string>

namespace kv::escp {
namespace {

using namespace std::string_literals;

// The pages as one line of text: pages apart by " | ", each printed line as
// "line{run run}", each run as "x:style:text" with the style n (normal), b
// (bold), c (condensed) or cb.
std::string dump(const std::vector<Page>& pages) {
  std::string out;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    if (p > 0) out += " | ";
    for (std::size_t l = 0; l < pages[p].lines.size(); ++l) {
      const PageLine& line = pages[p].lines[l];
      if (l > 0) out += ' ';
      // Line numbers count from 0 and lines without text are not listed, so "2{0:n:A}" means two
      // blank lines above the A. A page without text adds nothing but its separator.
      out += std::to_string(line.line) + "{";
      for (std::size_t r = 0; r < line.runs.size(); ++r) {
        const TextRun& run = line.runs[r];
        if (r > 0) out += ' ';
        const std::string style =
            std::string(run.style.condensed ? "c" : "") + (run.style.bold        ? "b"
                                                           : run.style.condensed ? ""
                                                                                 : "n");
        out += std::to_string(run.x) + ":" + style + ":" + run.text;
      }
      out += "}";
    }
  }
  return out;
}

struct Case {
  const char* what;
  std::string bytes;
  std::string pages;
};

void check(const Case& c) {
  EXPECT_EQ(dump(lay_out_pages(c.bytes)), c.pages) << c.what;
}

TEST(EscpPageModel, LinesAndHeadMovement) {
  // A normal character is 12 units wide and a condensed one 7. 80 × 12 = 960 and 137 × 7 = 959 fit
  // on a line, while a 138th condensed character would end at 966 and wraps. Carriage return alone
  // leaves two runs at x 0 on the same line. The s suffix keeps the text after a zero byte, which
  // would otherwise end the string.
  const Case cases[] = {
      {"CR LF is the line break", "AB\r\nC\r\n", "0{0:n:AB} 1{0:n:C}"},
      {"CR alone prints over the line", "AB\rC", "0{0:n:AB 0:n:C}"},
      {"LF also returns to the margin", "AB\nC", "0{0:n:AB} 1{0:n:C}"},
      {"blank lines move the paper", "\r\n\r\nA", "2{0:n:A}"},
      {"spaces move the head inside a run", "A  B", "0{0:n:A  B}"},
      {"code page 437 graphics print", "\xC9\xCD\xBB\xFB", "0{0:n:\xC9\xCD\xBB\xFB}"},
      {"other control bytes print nothing",
       "\x07\x08\x09\x00\x7F"
       "A\x11\x13\x18"s,
       "0{0:n:A}"},
      {"a pica line holds 80 characters", std::string(81, 'x'),
       "0{0:n:" + std::string(80, 'x') + "} 1{0:n:x}"},
      {"a condensed line holds 137", "\x1b!\x04" + std::string(138, 'x'),
       "0{0:c:" + std::string(137, 'x') + "} 1{0:c:x}"},
  };
  for (const Case& c : cases) check(c);
}

TEST(EscpPageModel, PrintStyles) {
  // The x of a run shows the widths before it: a normal "A" and a condensed "BC" put "D" at 12 + 2
  // × 7 = 26. In the master select byte 0x04 means condensed, and 0x08 or 0x10 gives bold. The
  // last case sends 0x1B as that byte: it has both bold bits and not 0x04, and it must not start a
  // new escape sequence.
  const Case cases[] = {
      {"power-on state is 10 cpi normal", "AB", "0{0:n:AB}"},
      {"ESC E and ESC F",
       "A\x1b"
       "EB\x1b"
       "FC",
       "0{0:n:A 12:b:B 24:n:C}"},
      {"ESC G and ESC H", "A\x1bGB\x1bHC", "0{0:n:A 12:b:B 24:n:C}"},
      {"master select condensed",
       "A\x1b!\x04"
       "BC\x1b!\x00"
       "D"s,
       "0{0:n:A 12:c:BC 26:n:D}"},
      {"master select emphasised",
       "\x1b!\x08"
       "A",
       "0{0:b:A}"},
      {"master select double-strike",
       "\x1b!\x10"
       "A",
       "0{0:b:A}"},
      {"master select condensed bold (style 7)",
       "\x1b!\x14"
       "AB",
       "0{0:cb:AB}"},
      {"master select replaces ESC E",
       "\x1b"
       "E\x1b!\x04"
       "A",
       "0{0:c:A}"},
      {"ESC @ resets to 10 cpi normal",
       "\x1b"
       "E\x1b!\x14"
       "A\x1b@B",
       "0{0:cb:A 7:n:B}"},
      {"SI and DC2",
       "\x0f"
       "AB\x12"
       "C\x1b\x0f"
       "D",
       "0{0:c:AB 14:n:C 26:c:D}"},
      {"the parameter is data, not a command",
       "\x1b!\x1b"
       "A",
       "0{0:b:A}"},
  };
  for (const Case& c : cases) check(c);
}

TEST(EscpPageModel, OtherEscapeSequencesAreSkippedWhole) {
  const Case cases[] = {
      {"line spacing 1/8",
       "\x1b"
       "0X",
       "0{0:n:X}"},
      {"line spacing n/216",
       "\x1b"
       "3\x41X",
       "0{0:n:X}"},
      {"page length in lines",
       "\x1b"
       "C\x42X",
       "0{0:n:X}"},
      {"page length in inches",
       "\x1b"
       "C\x00\x0bX"s,
       "0{0:n:X}"},
      {"tab stops up to NUL",
       "\x1b"
       "D\x08\x10\x18\x00X"s,
       "0{0:n:X}"},
      {"at most 32 tab stops",
       "\x1b"
       "D" +
           std::string(32, '\x08') + "X",
       "0{0:n:X}"},
      {"graphics with line-end bytes as data", "\x1bK\x03\x00\r\n\fX"s, "0{0:n:X}"},
      {"bit image, 1 byte a column", "\x1b*\x00\x02\x00\x0c\x0cX"s, "0{0:n:X}"},
      {"bit image, 3 bytes a column", "\x1b*\x27\x01\x00\x0c\x0c\x0cX"s, "0{0:n:X}"},
      {"extended command with its length", "\x1b(U\x01\x00\x0aX"s, "0{0:n:X}"},
      {"unknown command", "\x1bzX", "0{0:n:X}"},
      {"cut off at the end of the job",
       "X\x1bK\x09\x00"
       "ab"s,
       "0{0:n:X}"},
      {"lone ESC at the end", "X\x1b", "0{0:n:X}"},
  };
  for (const Case& c : cases) check(c);
}

TEST(EscpPageModel, Pages) {
  const std::string lines66 = [] {
    std::string s;
    for (int i = 0; i < kLinesPerPage; ++i) s += "\r\n";
    return s;
  }();
  const Case cases[] = {
      {"nothing printed, no page", "", ""},
      {"paper moved but nothing printed, no page", "\x1b@\r\n\r\n", ""},
      {"a form feed ends the page", "A\f", "0{0:n:A}"},
      {"the text after the last form feed is a page", "A\fB", "0{0:n:A} | 0{0:n:B}"},
      {"a line feed after the last form feed is no page", "A\f\r\n", "0{0:n:A}"},
      {"a form feed on an empty page ejects it blank", "\f\fA\f", " |  | 0{0:n:A}"},
      {"FF returns to the margin", "AB\fC", "0{0:n:AB} | 0{0:n:C}"},
      {"line 66 is the last line", "\r\n" + lines66.substr(4) + "Z", "65{0:n:Z}"},
      {"text past it starts a new page", "A" + lines66 + "B", "0{0:n:A} | 0{0:n:B}"},
      {"so does a line feed", "A" + lines66 + "\r\nB", "0{0:n:A} | 1{0:n:B}"},
      {"a form feed there ends the page once", "A" + lines66 + "\f" + "B", "0{0:n:A} | 0{0:n:B}"},
      {"a wrap past it too", lines66.substr(2) + std::string(81, 'x'),
       "65{0:n:" + std::string(80, 'x') + "} | 0{0:n:x}"},
  };
  for (const Case& c : cases) check(c);
  // This form hands over each page through a callback and returns their number: A, B and the blank
  // page from the second of the two last form feeds.
  EXPECT_EQ(lay_out_pages("A\fB\f\f", [](const Page&) {}), 3);
}

}  // namespace
}  // namespace kv::escp
