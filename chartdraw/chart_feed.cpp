/*
 * Turns the text of a feed into a ChartFeed in one pass, a line at a time. A fixed heading comes
 * first, then keyword lines, each handed to the parser for its item, until an end line closes the
 * feed. The order matters in two places: a cycle must come before the days that mark it, and a
 * special line belongs to the day last read. The first fault throws a FeedFault, so no half-read
 * feed reaches the caller.
 */
#include "chartdraw/chart_feed.h"

#include <charconv>

namespace kv {

namespace {

constexpr std::string_view kHeading = "kestravia-chart-picture 1";
constexpr std::size_t kMaxDays = 32767;
constexpr int kMaxCycles = 3;

// Good for one reading: the position only moves forward, and the finished feed is moved out at the
// end.
class FeedReader {
 public:
  explicit FeedReader(std::string_view text) : text_(text) {}

  ChartFeed read() {
    if (text_.empty()) throw FeedFault("the feed is empty");
    if (!next_line() || line_ != kHeading)
      fault("not a chart feed (" + std::string(kHeading) + ")");
    while (next_line()) {
      // A line without a space is all keyword: find gives npos, and substr then takes the whole
      // line.
      const std::size_t space = line_.find(' ');
      const std::string_view keyword = line_.substr(0, space);
      const std::string_view rest =
          space == std::string_view::npos ? std::string_view() : line_.substr(space + 1);
      // Text after the end line is not looked at. Running out of lines without one is a fault, so
      // a feed cut short is not drawn as if complete.
      if (keyword == "end") return finished();
      item(keyword, rest);
    }
    fault("it ends before its end line");
  }

 private:
  [[noreturn]] void fault(const std::string& what) const {
    throw FeedFault("line " + std::to_string(number_) + " of the feed: " + what);
  }

  bool next_line() {
    if (at_ >= text_.size()) return false;
    const std::size_t end = text_.find('\n', at_);
    const std::size_t stop = end == std::string_view::npos ? text_.size() : end;
    line_ = text_.substr(at_, stop - at_);
    // Steps over the newline. After a last line without one this is past the end of the text,
    // which the >= test above allows for.
    at_ = stop + 1;
    ++number_;
    return true;
  }

  [[noreturn]] void not_a_number(std::string_view digits) const {
    std::string what(digits);
    what += " is not a number";
    fault(what);
  }

  template <typename Number>
  Number number(std::string_view digits, int base = 10) const {
    Number value{};
    const auto [end, err] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    // from_chars stops at the first character it cannot use, so "12x" is caught by end and not by
    // err; a number too large for its type is caught by err. Spaces and a leading + are refused,
    // but a minus passes for signed types, so the callers check ranges.
    if (digits.empty() || err != std::errc() || end != digits.data() + digits.size())
      not_a_number(digits);
    return value;
  }

  void item(std::string_view keyword, std::string_view rest) {
    if (keyword == "format") return format(rest);
    if (keyword == "size") return size(rest);
    if (keyword == "title") return void(feed_.title = rest);
    if (keyword == "subtitle") return void(feed_.subtitle = rest);
    if (keyword == "description") return void(feed_.description = rest);
    if (keyword == "cycle") return cycle(rest);
    if (keyword == "lived") return void(feed_.lived = number<long>(rest));
    if (keyword == "day") return day(rest);
    if (keyword == "special") {
      if (feed_.days.empty()) fault("a special line before the first day");
      return void(feed_.days.back().specials.emplace_back(rest));
    }
    fault("unknown item '" + std::string(keyword) + "'");
  }

  void format(std::string_view rest) {
    if (rest == "svg")
      feed_.kind = PictureKind::svg;
    else if (rest == "png")
      feed_.kind = PictureKind::png;
    else
      fault("the format is svg or png");
  }

  void size(std::string_view rest) {
    const std::size_t x = rest.find('x');
    if (x == std::string_view::npos) fault("a size is WIDTHxHEIGHT");
    feed_.width = number<int>(rest.substr(0, x));
    feed_.height = number<int>(rest.substr(x + 1));
    for (int side : {feed_.width, feed_.height})
      if (side < kSmallestSide || side > kLargestSide)
        fault("each side is " + std::to_string(kSmallestSide) + " to " +
              std::to_string(kLargestSide) + " pixels");
  }

  void cycle(std::string_view rest) {
    // LETTER PERIOD RRGGBB NAME
    const std::size_t a = rest.find(' '), b = rest.find(' ', a + 1), c = rest.find(' ', b + 1);
    // In "A 23 ff0000 Name" the spaces are at 1, 4 and 11, and 11 - 4 = 7 leaves six digits for
    // the colour. With no space at all a is npos, and a + 1 wraps to 0, but the test of a refuses
    // the line.
    if (a != 1 || b == std::string_view::npos || c == std::string_view::npos || c - b != 7)
      fault("a cycle is LETTER PERIOD RRGGBB NAME");
    if (feed_.cycles.size() >= kMaxCycles)
      fault("more than " + std::to_string(kMaxCycles) + " cycles");
    FeedCycle cycle{rest[0], number<int>(rest.substr(2, b - 2)),
                    number<uint32_t>(rest.substr(b + 1, 6), 16), std::string(rest.substr(c + 1))};
    // The curves divide by the period, so it cannot be 0.
    if (cycle.period < 1) fault("a period is a number of days from 1 up");
    feed_.cycles.push_back(std::move(cycle));
  }

  void day(std::string_view rest) {
    if (feed_.days.size() >= kMaxDays) fault("more than " + std::to_string(kMaxDays) + " days");
    const std::string_view date = rest.substr(0, 10);
    // The length is tested first, so that positions 4 and 7 exist when they are read.
    if (date.size() != 10 || date[4] != '-' || date[7] != '-') fault("a day is YYYY-MM-DD");
    FeedDay d;
    d.year = number<int>(date.substr(0, 4));
    d.month = number<int>(date.substr(5, 2));
    d.day = number<int>(date.substr(8, 2));
    // The month's range matters beyond the feed, since the drawing uses it as an index into its
    // tables.
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31)
      fault("a day is YYYY-MM-DD");
    // Each mark takes three characters, so in "2024-05-01 A+ B*" they start at 10 and 13. The
    // length is checked before the letter and sign are read.
    for (std::size_t at = 10; at < rest.size(); at += 3) {
      if (rest[at] != ' ' || at + 3 > rest.size()) fault("a mark is a letter and +, - or *");
      const char letter = rest[at + 1], kind = rest[at + 2];
      // Only letters of cycles already read are known here.
      if (!known_letter(letter) || (kind != '+' && kind != '-' && kind != '*'))
        fault("a mark is a cycle's letter and +, - or *");
      d.marks += letter;
      d.marks += kind;
    }
    feed_.days.push_back(std::move(d));
  }

  bool known_letter(char letter) const {
    for (const FeedCycle& c : feed_.cycles)
      if (c.letter == letter) return true;
    return false;
  }

  ChartFeed finished() {
    // A size line cannot give a width of 0, so 0 means there was none.
    if (feed_.width == 0) fault("no size");
    if (feed_.cycles.empty()) fault("no cycle");
    if (feed_.days.empty()) fault("no day");
    // feed_ is a member, so without the move it would be copied.
    return std::move(feed_);
  }

  // A view of the caller's text, which must outlive the reader; line_ is a slice of it.
  std::string_view text_;
  std::size_t at_ = 0;
  std::string_view line_;
  int number_ = 0;
  ChartFeed feed_;
};

}  // namespace

ChartFeed read_chart_feed(std::string_view text) {
  return FeedReader(text).read();
}

}  // namespace kv
