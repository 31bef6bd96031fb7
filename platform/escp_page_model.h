#pragma once
// What an ESC/P dot-matrix printer puts on paper for a stream of bytes:
// pages of 66 lines (6 lines per inch on 11-inch forms), each line a list of
// text runs with their position and print style. No drawing here; the PDF
// printer draws the pages.
//
// The printer starts in its power-on state: 10 characters per inch, normal
// weight. ESC @ resets it; ESC E / ESC F turn emphasised printing on / off;
// ESC G / ESC H double-strike on / off; ESC ! n selects the master mode (bit 2
// condensed, bit 3 emphasised, bit 4 double-strike); SI and ESC SI select
// condensed and DC2 cancels it. Emphasised and double-strike both print bold.
// Other escape sequences are skipped by their length. CR returns to the left
// margin; LF goes down one line and FF to the top of the next page, both also
// returning to the left margin as ESC/P printers do. Past the last line of
// a page the next page begins, as on continuous paper: a character printed
// there or a further line feed ends the page, and a form feed there ends it
// once (the paper already stands at the top of the next form). A
// character that would pass the 8-inch print line is printed at the start of
// the next line. Characters 32-126 and 128-255 print as code page 437 glyphs;
// the other control bytes print nothing.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::escp {

inline constexpr int kLinesPerPage = 66;
inline constexpr int kLinesPerInch = 6;
// Horizontal positions are counted in 1/120 inch, the printer's own unit.
inline constexpr int kUnitsPerInch = 120;
inline constexpr int kPicaPitch = 12;      // 10 characters per inch
inline constexpr int kCondensedPitch = 7;  // about 17.1 characters per inch
inline constexpr int kLineWidth = 8 * kUnitsPerInch;

struct PrintStyle {
  bool condensed = false;
  bool bold = false;
  bool operator==(const PrintStyle&) const = default;
};

inline int pitch_of(PrintStyle s) {
  return s.condensed ? kCondensedPitch : kPicaPitch;
}

// Characters printed side by side in one style.
struct TextRun {
  int x = 0;  // from the left margin, in 1/120 inch
  PrintStyle style;
  std::string text;  // code page 437, printable characters only
  bool operator==(const TextRun&) const = default;
};

struct PageLine {
  int line = 0;  // 0 to 65 from the top of the form
  std::vector<TextRun> runs;
  bool operator==(const PageLine&) const = default;
};

// A page as it leaves the printer: the lines that hold text, top to bottom.
// A page can be blank (a form feed on an empty page).
struct Page {
  std::vector<PageLine> lines;
  bool operator==(const Page&) const = default;
};

// A character that leaves nothing on paper: a space, or 255 (a blank in code
// page 437).
inline bool is_blank(char c) {
  return c == ' ' || static_cast<unsigned char>(c) == 255;
}

// Whether the page has anything printed on it.
bool has_ink(const Page& page);

// The length of the escape sequence at the start of `s` (s[0] is ESC), its
// parameters and data included; a sequence cut off by the end takes the rest.
std::size_t escape_sequence_length(std::string_view s);

// Lays out one print job. Each page is handed over as soon as it is ended;
// at the end of the job the
// page in progress is handed over too when it holds text. Returns the number
// of pages.
int lay_out_pages(std::string_view job, const std::function<void(const Page&)>& each_page);
std::vector<Page> lay_out_pages(std::string_view job);

}  // namespace kv::escp
