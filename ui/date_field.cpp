#include "ui/date_field.h"

#include <array>
#include <string>

#include "ui/console.h"

namespace kv {

namespace {

constexpr int kRow = 14;
constexpr int kPositions = 8;

constexpr std::array<int, kPositions> kBirthColumns = {37, 38, 40, 41, 43, 44, 45, 46};
constexpr std::array<int, kPositions> kTargetColumns = {48, 49, 51, 52, 54, 55, 56, 57};

// Where today's date goes when Enter takes it (target variant).
constexpr int kTodayMonthCol = 48;
constexpr int kTodayDayCol = 51;
constexpr int kTodayYearCol = 54;

struct Allowed {
  char low;
  char high;
};

// Per position: month tens and units, day tens and units, four year digits.
constexpr std::array<Allowed, kPositions> kAllowed = {{
    {'0', '1'},
    {'0', '9'},
    {'0', '3'},
    {'0', '9'},
    {'1', '4'},
    {'0', '9'},
    {'0', '9'},
    {'0', '9'},
}};

constexpr int kHintCol = 22;
constexpr ScreenText kEnterHints[] = {
    {17, kHintCol, "   Press <Enter> for Current Date   "},
    {18, kHintCol, "    or"},
};
// Covers the "    or" only; the rest of row 18 belongs to the caller.
constexpr ScreenText kBackspaceHints[] = {
    {17, kHintCol, "  Press backspace to correct entry  "},
    {18, kHintCol, "      "},
};

void draw_hints(Console& console, const ScreenText (&hints)[2]) {
  for (const ScreenText& h : hints) console.at(palette::yellow_on_black, h);
}

void draw_field_char(Console& console, int col, char ch) {
  console.at(palette::white_on_blue, kRow, col, std::string(1, ch));
}

int digit(char c) {
  return c - '0';
}

// A month of 13-19 or a day of 32-39 cannot stand; 00 and other days the
// month does not have are left to the date check.
bool cross_check_passes(int position, const std::array<char, kPositions>& digits) {
  if (position == 1) return !(digits[0] == '1' && digits[1] > '2');
  if (position == 3) return !(digits[2] == '3' && digits[3] > '1');
  return true;
}

CalendarDate date_of(const std::array<char, kPositions>& d) {
  CalendarDate date;
  date.month = int16_t(digit(d[0]) * 10 + digit(d[1]));
  date.day = int16_t(digit(d[2]) * 10 + digit(d[3]));
  date.year = float(digit(d[4]) * 1000 + digit(d[5]) * 100 + digit(d[6]) * 10 + digit(d[7]));
  return date;
}

CalendarDate take_today(Console& console) {
  const LocalDate today = console.host().today();
  console.at(palette::white_on_blue, kRow, kTodayMonthCol, number_text(long(today.month)));
  console.at(kRow, kTodayDayCol, number_text(long(today.day)));
  console.at(kRow, kTodayYearCol, number_text(long(today.year)));
  return {int16_t(today.month), int16_t(today.day), float(today.year)};
}

}  // namespace

DateFieldResult read_date_field(Console& console, DateFieldVariant variant) {
  const bool target = variant == DateFieldVariant::target;
  const auto& columns = target ? kTargetColumns : kBirthColumns;
  std::array<char, kPositions> digits{};
  int p = 0;  // 0-based position
  bool starting = true;

  for (;;) {
    if (starting && target && p == 0) draw_hints(console, kEnterHints);
    draw_field_char(console, columns[std::size_t(p)], '_');
    if (starting && target && p == 1) draw_hints(console, kBackspaceHints);
    starting = false;

    const std::string k = console.wait_key();
    // Extended keys and pasted runs of text are never part of a date.
    if (k.size() != 1) continue;
    const char c = k[0];

    if (k == key::backspace && p > 0) {
      draw_field_char(console, columns[std::size_t(p)], ' ');
      --p;
      starting = true;
      continue;
    }
    if (k == key::esc) return {DateFieldOutcome::aborted, {}};
    if (target && p == 0 && k == key::enter)
      return {DateFieldOutcome::entered, take_today(console)};

    const Allowed& allowed = kAllowed[std::size_t(p)];
    if (c < allowed.low || c > allowed.high) continue;
    digits[std::size_t(p)] = c;
    draw_field_char(console, columns[std::size_t(p)], c);
    if (!cross_check_passes(p, digits)) continue;  // the "_" covers the digit again
    if (++p == kPositions) return {DateFieldOutcome::entered, date_of(digits)};
    starting = true;
  }
}

}  // namespace kv
