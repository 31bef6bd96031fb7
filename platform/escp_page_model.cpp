#include "platform/escp_page_model.h"

#include <cstdint>

namespace kv::escp {

namespace {

constexpr char kEsc = 27;

uint8_t byte_at(std::string_view s, std::size_t i) {
  return i < s.size() ? uint8_t(s[i]) : 0;
}

// Bytes of graphics data: columns nL + 256 nH at `per_column` bytes each.
std::size_t data_length(std::string_view s, std::size_t at, std::size_t per_column) {
  return (byte_at(s, at) + 256u * byte_at(s, at + 1)) * per_column;
}

std::size_t bytes_per_column(uint8_t density) {
  if (density >= 71) return 6;
  if (density >= 32) return 3;
  return 1;
}

// The length of a list that ends with a NUL, from `at`: at most `limit`
// values, then the NUL if it is there.
std::size_t list_length(std::string_view s, std::size_t at, std::size_t limit) {
  std::size_t n = 0;
  while (n < limit && at + n < s.size() && s[at + n] != '\0') ++n;
  if (at + n < s.size() && s[at + n] == '\0') ++n;
  return n;
}

// The length of the escape sequence at the start of `s` (s[0] is ESC), its
// parameters and data included. A sequence cut off by the end of the job
// takes the rest.
std::size_t escape_length(std::string_view s) {
  const uint8_t command = byte_at(s, 1);
  std::size_t length = 2;
  switch (command) {
    case '!':
    case '-':
    case '3':
    case 'A':
    case 'J':
    case 'j':
    case 'N':
    case 'Q':
    case 'l':
    case 'W':
    case 'w':
    case 'x':
    case 'k':
    case 'p':
    case 'S':
    case 'U':
    case 'R':
    case 't':
    case 'r':
    case '%':
    case 'I':
    case 'm':
    case 's':
    case '/':
    case ' ':
    case '+':
    case 'a':
    case 'i':
    case 'q':
    case 25:
      length = 3;
      break;
    case '$':
    case '\\':
    case 'f':
    case '?':
    case 'e':
    case 'c':
      length = 4;
      break;
    case 'X':
    case ':':
      length = 5;
      break;
    case 'C':  // page length in lines, or NUL and the length in inches
      length = byte_at(s, 2) == 0 ? 4 : 3;
      break;
    case 'D':
      length = 2 + list_length(s, 2, 32);
      break;
    case 'B':
      length = 2 + list_length(s, 2, 16);
      break;
    case 'b':
      length = 3 + list_length(s, 3, 16);
      break;
    case 'K':
    case 'L':
    case 'Y':
    case 'Z':
      length = 4 + data_length(s, 2, 1);
      break;
    case '*':
      length = 5 + data_length(s, 3, bytes_per_column(byte_at(s, 2)));
      break;
    case '^':
      length = 5 + data_length(s, 3, 2);
      break;
    case '(':
      length = 5 + data_length(s, 3, 1);
      break;
    default:
      break;
  }
  return length < s.size() ? length : s.size();
}

// The printer's mode and head position while it works through a job.
class Printer {
 public:
  explicit Printer(const std::function<void(const Page&)>& each_page) : each_page_(each_page) {}

  void run(std::string_view job) {
    std::size_t i = 0;
    while (i < job.size()) {
      const uint8_t c = uint8_t(job[i]);
      if (c == kEsc) {
        const std::size_t n = escape_length(job.substr(i));
        escape(job.substr(i, n));
        i += n;
        continue;
      }
      control_or_print(c);
      ++i;
    }
    if (!page_.lines.empty()) end_page();
  }

  int pages() const { return pages_; }

 private:
  PrintStyle style() const { return {condensed_, emphasised_ || double_strike_}; }

  void escape(std::string_view seq) {
    const uint8_t command = byte_at(seq, 1);
    const uint8_t n = byte_at(seq, 2);
    switch (command) {
      case '@':
        condensed_ = emphasised_ = double_strike_ = false;
        break;
      case 'E':
        emphasised_ = true;
        break;
      case 'F':
        emphasised_ = false;
        break;
      case 'G':
        double_strike_ = true;
        break;
      case 'H':
        double_strike_ = false;
        break;
      case 15:
        condensed_ = true;
        break;
      case '!':
        if (seq.size() < 3) break;
        condensed_ = (n & 4) != 0;
        emphasised_ = (n & 8) != 0;
        double_strike_ = (n & 16) != 0;
        break;
      default:
        break;
    }
  }

  void control_or_print(uint8_t c) {
    switch (c) {
      case '\r':
        x_ = 0;
        break;
      case '\n':
        line_feed();
        break;
      case '\f':
        form_feed();
        break;
      case 15:
        condensed_ = true;
        break;
      case 18:
        condensed_ = false;
        break;
      default:
        if (c >= 32 && c != 127) print(char(c));
        break;
    }
  }

  // Line 66 is the bottom of the form, the top of the next one: the page
  // ends when the paper moves on from there or a character is printed there.
  void line_feed() {
    x_ = 0;
    if (line_ >= kLinesPerPage) end_page();
    ++line_;
  }

  void form_feed() {
    x_ = 0;
    end_page();
  }

  void end_page() {
    ++pages_;
    each_page_(page_);
    page_.lines.clear();
    line_ = 0;
  }

  void print(char c) {
    const PrintStyle s = style();
    const int pitch = pitch_of(s);
    if (x_ + pitch > kLineWidth) line_feed();
    if (line_ >= kLinesPerPage) end_page();
    if (page_.lines.empty() || page_.lines.back().line != line_)
      page_.lines.push_back(PageLine{line_, {}});
    std::vector<TextRun>& runs = page_.lines.back().runs;
    if (runs.empty() || runs.back().style != s ||
        runs.back().x + int(runs.back().text.size()) * pitch != x_)
      runs.push_back(TextRun{x_, s, {}});
    runs.back().text += c;
    x_ += pitch;
  }

  const std::function<void(const Page&)>& each_page_;
  Page page_;
  int line_ = 0;
  int x_ = 0;
  int pages_ = 0;
  bool condensed_ = false;
  bool emphasised_ = false;
  bool double_strike_ = false;
};

}  // namespace

std::size_t escape_sequence_length(std::string_view s) {
  return escape_length(s);
}

int lay_out_pages(std::string_view job, const std::function<void(const Page&)>& each_page) {
  Printer printer(each_page);
  printer.run(job);
  return printer.pages();
}

std::vector<Page> lay_out_pages(std::string_view job) {
  std::vector<Page> pages;
  lay_out_pages(job, [&pages](const Page& p) { pages.push_back(p); });
  return pages;
}

}  // namespace kv::escp
