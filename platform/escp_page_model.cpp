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

std::size_t page_length_sequence(std::string_view s) {
  // Page length in lines, or NUL and the length in inches.
  return byte_at(s, 2) == 0 ? 4 : 3;
}
std::size_t tab_stops_vertical(std::string_view s) {
  return 2 + list_length(s, 2, 16);
}
std::size_t tab_stops_horizontal(std::string_view s) {
  return 2 + list_length(s, 2, 32);
}
std::size_t tab_stops_in_channel(std::string_view s) {
  return 3 + list_length(s, 3, 16);
}
std::size_t bit_image_fixed_density(std::string_view s) {
  return 4 + data_length(s, 2, 1);
}
std::size_t bit_image(std::string_view s) {
  return 5 + data_length(s, 3, bytes_per_column(byte_at(s, 2)));
}
std::size_t nine_pin_image(std::string_view s) {
  return 5 + data_length(s, 3, 2);
}
std::size_t extended_command(std::string_view s) {
  return 5 + data_length(s, 3, 1);
}

// An escape sequence: the byte after ESC, and its length with ESC, its
// parameters and data; a sequence of variable length has a rule instead.
struct EscapeSequence {
  uint8_t command;
  std::size_t length;
  std::size_t (*rule)(std::string_view);
};

constexpr EscapeSequence kEscapeSequences[] = {
    {'!', 3, nullptr},   // master select (the print style)
    {'-', 3, nullptr},   // underline on or off
    {'3', 3, nullptr},   // line spacing n/216 inch
    {'A', 3, nullptr},   // line spacing n/72 inch
    {'J', 3, nullptr},   // feed n/216 inch now
    {'j', 3, nullptr},   // reverse feed n/216 inch
    {'N', 3, nullptr},   // skip over perforation
    {'Q', 3, nullptr},   // right margin
    {'l', 3, nullptr},   // left margin
    {'W', 3, nullptr},   // double width on or off
    {'w', 3, nullptr},   // double height on or off
    {'x', 3, nullptr},   // draft or letter quality
    {'k', 3, nullptr},   // typeface
    {'p', 3, nullptr},   // proportional on or off
    {'S', 3, nullptr},   // superscript or subscript
    {'U', 3, nullptr},   // unidirectional on or off
    {'R', 3, nullptr},   // international character set
    {'t', 3, nullptr},   // character table
    {'r', 3, nullptr},   // colour
    {'%', 3, nullptr},   // user-defined characters on or off
    {'I', 3, nullptr},   // control codes as characters
    {'m', 3, nullptr},   // upper control codes
    {'s', 3, nullptr},   // half speed
    {'/', 3, nullptr},   // vertical tab channel
    {' ', 3, nullptr},   // inter-character space
    {'+', 3, nullptr},   // line spacing n/360 inch
    {'a', 3, nullptr},   // justification
    {'i', 3, nullptr},   // immediate print
    {'q', 3, nullptr},   // outline and shadow
    {25, 3, nullptr},    // cut sheet feeder
    {'$', 4, nullptr},   // absolute horizontal position
    {'\\', 4, nullptr},  // relative horizontal position
    {'f', 4, nullptr},   // horizontal or vertical skip
    {'?', 4, nullptr},   // bit image density of a command
    {'e', 4, nullptr},   // tab increment
    {'c', 4, nullptr},   // horizontal motion index
    {'X', 5, nullptr},   // pitch and point size
    {':', 5, nullptr},   // copy the ROM characters to RAM
    {'C', 0, page_length_sequence},
    {'D', 0, tab_stops_horizontal},
    {'B', 0, tab_stops_vertical},
    {'b', 0, tab_stops_in_channel},
    {'K', 0, bit_image_fixed_density},  // 60 dots per inch
    {'L', 0, bit_image_fixed_density},  // 120 dots per inch
    {'Y', 0, bit_image_fixed_density},  // 120 dots per inch, high speed
    {'Z', 0, bit_image_fixed_density},  // 240 dots per inch
    {'*', 0, bit_image},                // density as the first parameter
    {'^', 0, nine_pin_image},
    {'(', 0, extended_command},  // its length as nL nH
};

// The length of the escape sequence at the start of `s` (s[0] is ESC), its
// parameters and data included; ESC and an unknown command are two bytes. A
// sequence cut off by the end of the job takes the rest.
std::size_t escape_length(std::string_view s) {
  const uint8_t command = byte_at(s, 1);
  std::size_t length = 2;
  for (const EscapeSequence& sequence : kEscapeSequences)
    if (sequence.command == command) {
      length = sequence.rule ? sequence.rule(s) : sequence.length;
      break;
    }
  return length < s.size() ? length : s.size();
}

// The print head's mode and position while it works through a job.
class PrintHead {
 public:
  explicit PrintHead(const std::function<void(const Page&)>& each_page) : each_page_(each_page) {}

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

bool has_ink(const Page& page) {
  for (const PageLine& line : page.lines)
    for (const TextRun& run : line.runs)
      for (char c : run.text)
        if (!is_blank(c)) return true;
  return false;
}

int lay_out_pages(std::string_view job, const std::function<void(const Page&)>& each_page) {
  PrintHead head(each_page);
  head.run(job);
  return head.pages();
}

std::vector<Page> lay_out_pages(std::string_view job) {
  std::vector<Page> pages;
  lay_out_pages(job, [&pages](const Page& p) { pages.push_back(p); });
  return pages;
}

}  // namespace kv::escp
