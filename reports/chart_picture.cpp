/*
 * Turns a chart request into the text feed that the chart drawing program reads. The days are
 * first collected with their special texts, then written out as keyword lines, after a prose
 * description made from the same list. item() builds every line between the fixed first and last
 * ones and keeps line ends out of them. The file also supplies the filter that runs the program
 * and the parser for a picture size.
 */
#include "reports/chart_picture.h"

#include <charconv>
#include <cstdio>
#include <span>
#include <vector>

#include "core/calendar.h"
#include "core/chart_days.h"
#include "core/cycles.h"
#include "core/date_text.h"
#include "core/day_loop.h"
#include "platform/cp437_text.h"
#include "platform/terminal_colours.h"
#include "reports/range_days.h"
#include "ui/palette.h"

namespace kv {

namespace {

// How many critical days the description names before it counts the rest.
constexpr std::size_t kDescribedCriticalDays = 20;

struct CurveLook {
  Cycle cycle;
  int colour;  // the screen chart's letter colour
  const char* name;
};

// The order here is the order of the feed's cycle lines, and so of the legend. The colours are VGA
// colour numbers, which vga_rgb turns into RGB for the feed.
const CurveLook kCurves[] = {
    {Cycle::physical, palette::chart_physical.colour.fg, "Physical"},
    {Cycle::emotional, palette::chart_emotional.colour.fg, "Emotional"},
    {Cycle::intellectual, palette::chart_intellectual.colour.fg, "Intellectual"},
};

struct PictureDay {
  ChartDay day;
  std::vector<std::string> specials;
};

// "**** HAPPY NEW YEAR ****" as "HAPPY NEW YEAR".
std::string without_stars(std::string_view text) {
  // Only the two ends are trimmed; stars or spaces between words stay. In the example `first` is 5
  // and the last kept character is at 18, so 18 - 5 + 1 = 14 characters are copied. A text of
  // nothing but stars and spaces gives an empty string.
  const std::size_t first = text.find_first_not_of("* ");
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of("* ") - first + 1));
}

// Every day of the chart with the special lines the printer writes before it.
std::vector<PictureDay> picture_days(const ChartRequest& request) {
  std::vector<PictureDay> days;
  // The day count has to be at least 1: a negative one would turn into a huge size here, and the
  // callers take back() of the result, which an empty vector does not have.
  days.reserve(std::size_t(request.day_count));
  for_each_range_day(request, false, [&days](const ChartDay& d, std::span<const SpecialDay> s) {
    // The reference holds only until the next emplace_back, so it is used within this one call.
    PictureDay& day = days.emplace_back(PictureDay{d, {}});
    for (const SpecialDay& special : s) day.specials.push_back(without_stars(special.text));
  });
  return days;
}

// "SUNDAY" as "Sunday".
std::string capitalised(std::string_view word) {
  std::string s(word);
  // Starts at the second letter, since the first is expected in upper case already. Only A to Z
  // are changed.
  for (std::size_t i = 1; i < s.size(); ++i)
    if (s[i] >= 'A' && s[i] <= 'Z') s[i] = char(s[i] - 'A' + 'a');
  return s;
}

// "Sunday, 10 December 1815".
std::string long_date(const CalendarDate& date) {
  return capitalised(weekday_name(weekday_index(day_number(date)))) + ", " +
         std::to_string(date.day) + " " + capitalised(month_name(date.month)) + " " +
         std::to_string(long(date.year));
}

// A single day is given as "1 day, " and its date, and `last` is then ignored.
std::string range_text(const ChartRequest& request, const CalendarDate& last) {
  const std::string count =
      request.day_count == 1 ? "1 day" : std::to_string(request.day_count) + " days";
  if (request.day_count == 1) return count + ", " + long_date(request.start_date);
  return count + " from " + long_date(request.start_date) + " to " + long_date(last);
}

// " P+ E*": the day's marks, each after a space.
std::string marks_text(const DayPositions& positions) {
  // The leading space lets callers append the result straight to a date, and a day without marks
  // adds nothing. An empty result is also how description() tells that a day is not critical.
  std::string text;
  for (std::string_view mark : day_marks(positions)) {
    text += ' ';
    text += mark;
  }
  return text;
}

std::string description(const ChartRequest& request, const std::string& name,
                        const std::vector<PictureDay>& days) {
  std::string text = "Biorhythm chart of " + name + ", born " + long_date(request.birth_date) +
                     ": the physical (23 days), emotional (28 days) and intellectual (33 days) "
                     "cycles from +100 % to -100 % over " +
                     range_text(request, days.back().day.date) + ".";
  std::vector<std::string> critical;
  for (const PictureDay& d : days) {
    const std::string marks = marks_text(d.day.positions);
    if (!marks.empty()) critical.push_back(iso_date(d.day.date) + marks);
  }
  if (critical.empty()) return text + " No critical days.";
  text += " Critical days: ";
  // With 23 critical days the first 20 are named and " and 3 more" follows; with exactly 20
  // nothing is added.
  for (std::size_t i = 0; i < critical.size() && i < kDescribedCriticalDays; ++i)
    text += (i ? ", " : "") + critical[i];
  if (critical.size() > kDescribedCriticalDays)
    text += " and " + std::to_string(critical.size() - kDescribedCriticalDays) + " more";
  return text + ".";
}

std::string hex_colour(uint32_t rgb) {
  // Room for six digits and the terminating null. The mask keeps a higher byte from making the
  // number longer, and %06x keeps leading zeros, as in "0000ff".
  char text[8];
  std::snprintf(text, sizeof text, "%06x", unsigned(rgb & 0xffffff));
  return text;
}

// A line of the feed: no line end may hide in the text.
std::string item(std::string_view keyword, std::string_view text) {
  // A line end inside a name would otherwise start a line of its own, which the drawing program
  // would read as another item.
  std::string line(keyword);
  line += ' ';
  for (char c : text) line += c == '\n' || c == '\r' ? ' ' : c;
  return line + '\n';
}

}  // namespace

// Both filters are static, so the returned reference stays valid after the call.
const ReportFilter& picture_filter(PictureFormat format) {
  // An SVG is text, which may go to a terminal as the other text forms do.
  static constexpr ReportFilter kSvg{kChartDrawProgram, "the chart drawing program", "svg",
                                     nullptr};
  static constexpr ReportFilter kPng{kChartDrawProgram, "the chart drawing program", "png", "PNG"};
  return format == PictureFormat::svg ? kSvg : kPng;
}

// Splits at the first 'x', so "960x540x2" fails: its second side, "540x2", is not read to its end.
// A minus sign gets through from_chars but not through the range check.
bool read_picture_size(std::string_view text, PictureSize& size) {
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  auto side = [](std::string_view digits, int& value) {
    if (digits.empty() || digits.size() > 5) return false;
    const auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return err == std::errc() && end == digits.data() + digits.size() && value >= kMinPictureSide &&
           value <= kMaxPictureSide;
  };
  // Filled first and copied only when both sides are good, so a false return leaves the caller's
  // size as it was.
  PictureSize read;
  if (!side(text.substr(0, x), read.width) || !side(text.substr(x + 1), read.height)) return false;
  size = read;
  return true;
}

std::string chart_picture_feed(const ChartRequest& request, PictureFormat format,
                               PictureSize size) {
  const std::vector<PictureDay> days = picture_days(request);
  const std::string name = utf8_from_cp437(request.name);

  std::string feed = "kestravia-chart-picture 1\n";
  feed += item("format", format == PictureFormat::svg ? "svg" : "png");
  feed += item("size", std::to_string(size.width) + "x" + std::to_string(size.height));
  feed += item("title", "Biorhythm chart of " + name);
  feed += item("subtitle", "born " + long_date(request.birth_date) + "  \xc2\xb7  " +
                               range_text(request, days.back().day.date));
  feed += item("description", description(request, name, days));
  for (const CurveLook& c : kCurves) {
    // The enum value is the index, so kCycles has to keep the order of Cycle.
    const CycleInfo& info = kCycles[std::size_t(c.cycle)];
    feed += item("cycle", std::string(1, info.letter) + " " + std::to_string(info.period) + " " +
                              hex_colour(vga_rgb(c.colour)) + " " + c.name);
  }
  feed += item("lived", std::to_string(request.days));
  // A day's special texts follow its own line, because the reader ties them to the day line before
  // them.
  for (const PictureDay& d : days) {
    feed += item("day", iso_date(d.day.date) + marks_text(d.day.positions));
    for (const std::string& special : d.specials) feed += item("special", special);
  }
  return feed + "end\n";
}

}  // namespace kv
