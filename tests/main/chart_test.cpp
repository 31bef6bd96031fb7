#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/calendar.h"
#include "main/forecast_evaluation.h"
#include "main/screen_chart.h"
#include "printouts/printed_chart.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"
#include "ui/console.h"
#include "ui/print_channel.h"

namespace kv {
namespace {

using test::ScriptedHost;
using test::TempDir;
using test::text_at;

const std::string kEnd = "\r\n";

// Weekdays, day number and days lived are all derived from the two dates, so a case cannot hold a
// request whose fields disagree. A spacing letter other than D or L means single spacing.
ChartRequest chart_request(const std::string& name, CalendarDate birth, CalendarDate start,
                           int16_t day_count, char spacing = 'S') {
  ChartRequest r;
  r.start_date = start;
  r.start_day_number = day_number(start);
  r.start_weekday = weekday_index(r.start_day_number);
  r.name = name;
  r.birth_date = birth;
  r.birth_weekday = weekday_index(day_number(birth));
  r.days = days_lived(day_number(birth), r.start_day_number);
  r.day_count = day_count;
  r.spacing = spacing == 'D'   ? LineSpacing::double_spaced
              : spacing == 'L' ? LineSpacing::double_with_lines
                               : LineSpacing::single;
  return r;
}

// One printed line: each text starts at its column, then spaces up to the
// column before pad_to (where the line's last tab went), then CR LF.
std::string line(const std::vector<std::pair<int, std::string>>& items, int pad_to = 0) {
  std::string s;
  for (const auto& [col, text] : items) {
    // This check has to come before resize, which would otherwise silently cut off text already
    // written. Touching is allowed: nine characters leave size 9, which column 10 accepts.
    if (s.size() > std::size_t(col - 1)) ADD_FAILURE() << "texts overlap at column " << col;
    s.resize(std::size_t(col - 1), ' ');
    s += text;
  }
  if (pad_to > 0) s.resize(std::size_t(pad_to - 1), ' ');
  return s + kEnd;
}

// The 7 header lines of a page (pages 1 to 9, short names), after the
// default style's ESC "@".
std::string page_header(int page, const std::string& name) {
  // "PAGE # 1 " is nine characters, so the name part fits exactly at column 10; a page number of
  // two digits would overlap it.
  return "\x1b@" + kEnd + kEnd + kEnd +
         line({{1, "PAGE # " + std::to_string(page) + " "},
               {10, "- FOR " + name},
               {52, "DATE PREPARED: 06-07-1995"}}) +
         kEnd + line({{6, "DATE"}, {32, "(-)"}, {51, "(0)"}, {70, "(+)"}}) + kEnd;
}

// Returns one part more than there are separators, so text that ends in a separator yields an
// empty last part. The separator must not be empty, or the loop would never advance.
std::vector<std::string> split(const std::string& s, const std::string& by) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t at; (at = s.find(by, from)) != std::string::npos; from = at + by.size())
    parts.push_back(s.substr(from, at - from));
  parts.push_back(s.substr(from));
  return parts;
}

// Only the start of the line counts, so the headers and the indented birthday or holiday lines are
// not taken for days.
bool is_day_line(const std::string& l) {
  for (const char* w : {"SUN  ", "MON  ", "TUE  ", "WED  ", "THU  ", "FRI  ", "SAT  "})
    if (l.rfind(w, 0) == 0) return true;
  return false;
}

class PrintedChartTest : public ::testing::Test {
 protected:
  std::string print(const ChartRequest& r) {
    chart = r;
    print_chart(job());
    printer.flush();
    return host.printed[1];
  }

  TempDir dir;
  ScriptedHost host;
  Console con{host};
  PrintChannel printer{host};
  ChartRequest chart;
  // The job as the chart request's print step makes it.
  PrintJob& job() {
    job_.emplace(PrintJob{
        .printer = printer, .request = chart, .today = host.today(), .after_each_day = [this] {
          con.check_f10();
        }});
    return *job_;
  }
  std::optional<PrintJob> job_;
};

TEST_F(PrintedChartTest, OneDayOnANewYearBirthday) {
  const CalendarDate new_year{1, 1, 1995};
  const std::string expected = page_header(1, "ANN LEE") +
                               line({{40, "**** HAPPY NEW YEAR ****"}}) +
                               line({{41, "** HAPPY 0 BIRTHDAY **"}}) +
                               line({{1, "SUN  JAN  1  1995 E* P+ I+ "}, {52, "E"}}, 75) + "\f";
  EXPECT_EQ(print(chart_request("Ann Lee", new_year, new_year, 1)), expected);
  EXPECT_FALSE(job_->single_sheet);
  EXPECT_TRUE(dir.exists("NUMLINES.DAT"));  // opened, so created empty
}

// The second case is a 13th on a Saturday, so the warning must depend on the weekday as well as
// the day of the month.
TEST_F(PrintedChartTest, FridayTheThirteenth) {
  struct Case {
    CalendarDate date;
    std::string lines;
  };
  const Case cases[] = {
      {{10, 13, 1995},
       line({{34, "** BEWARE??? FRIDAY THE THIRTEENTH **"}}) + "FRI  OCT 13  1995 "},
      {{1, 13, 1996}, "SAT  JAN 13  1996 "},
  };
  for (const Case& c : cases) {
    host.printed.clear();
    const std::string out = print(chart_request("ANN", {3, 1, 1960}, c.date, 1));
    const std::string header = page_header(1, "ANN");
    ASSERT_EQ(out.substr(0, header.size()), header);
    EXPECT_EQ(out.substr(header.size(), c.lines.size()), c.lines) << c.date.year;
  }
}

TEST_F(PrintedChartTest, MarksAndPlotRow) {
  struct Case {
    int days;
    std::string marks;
    std::vector<std::pair<int, std::string>> symbols;
    int pad_to;  // the row did not place all four symbols
  };
  const Case cases[] = {
      // All three letters at 54: only E.
      {1, "", {{52, "|"}, {56, "E"}}, 75},
      {3, "", {{52, "|"}, {63, "I"}, {64, "E"}, {65, "P"}}, 0},
      // E and P at 68: E.
      {5, "", {{52, "|"}, {69, "I"}, {70, "E"}}, 75},
      // E and I at 69: E.
      {6, "", {{52, "|"}, {70, "P"}, {71, "E"}}, 75},
      // P and I at 37: P.
      {20, "", {{33, "E"}, {39, "P"}, {52, "|"}}, 75},
      {11, "P- ", {{52, "|"}, {54, "P"}, {64, "E"}, {70, "I"}}, 0},
      // E on the median counts for the median line too.
      {14, "E* ", {{41, "P"}, {52, "E"}, {61, "I"}}, 0},
      {16, "I- ", {{35, "P"}, {44, "E"}, {52, "|"}, {54, "I"}}, 0},
  };
  const CalendarDate birth{3, 1, 1990};
  for (const Case& c : cases) {
    host.printed.clear();
    const std::string out = print(chart_request("ANN", birth, end_date(birth, c.days + 1), 1));
    ASSERT_EQ(chart.days, c.days);
    std::vector<std::pair<int, std::string>> items{{19, c.marks}};
    items.insert(items.end(), c.symbols.begin(), c.symbols.end());
    const std::string expected = line(items, c.pad_to).substr(18) + "\f";
    const std::string header = page_header(1, "ANN");
    EXPECT_EQ(out.substr(header.size() + 18), expected) << "day " << c.days;
  }
}

TEST_F(PrintedChartTest, PageEnds) {
  struct Case {
    const char* what;
    std::optional<std::string> numlines;
    char style;
    char spacing;
    CalendarDate birth;
    int16_t days;
    std::vector<int> day_lines;  // per page
    int lines_per_full_page;
    bool ends_on_page_end;
  };
  const CalendarDate born{5, 10, 1960};
  const Case cases[] = {
      {"single", "66", 0, 'S', born, 60, {58, 2}, 65, false},
      {"double", "66", 0, 'D', born, 30, {29, 1}, 65, false},
      {"ruled", "66", 0, 'L', born, 30, {29, 1}, 65, false},
      {"single sheet", "66", '4', 'S', born, 60, {58, 2}, 62, false},
      {"special line counts", "66", 0, 'S', {9, 10, 1960}, 60, {57, 3}, 65, false},
      {"last day ends a page", "66", 0, 'S', born, 58, {58}, 65, true},
      // The page ends after the last day's birthday line: the day follows on a new page.
      {"last day after a page end", "66", 0, 'S', {10, 28, 1960}, 58, {57, 1}, 65, false},
      {"seven lines per page", " 7", 0, 'S', born, 3, {1, 1, 1}, 8, true},
      {"below seven", "6", 0, 'S', born, 20, {20}, 0, false},
      {"no file", std::nullopt, 0, 'S', born, 100, {100}, 0, false},
      {"no number", "x6", 0, 'S', born, 100, {100}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir fresh;
    if (c.numlines) fresh.write("NUMLINES.DAT", *c.numlines + std::string(126, ' '));
    if (c.style) fresh.write("TYPESTYL.DAT", std::string(1, c.style));
    host.printed.clear();
    const std::string out = print(chart_request("ANN", c.birth, {9, 1, 1990}, c.days, c.spacing));

    std::vector<std::string> pages = split(out, "\f");
    const std::string tail = pages.back();
    pages.pop_back();
    EXPECT_EQ(tail, c.ends_on_page_end ? kEnd : "");
    ASSERT_EQ(pages.size(), c.day_lines.size());
    int total_days = 0;
    for (std::size_t k = 0; k < pages.size(); ++k) {
      std::string page = pages[k];
      if (k > 0) {
        ASSERT_EQ(page.substr(0, 2), kEnd);
        page.erase(0, 2);
      }
      const std::string blanks = c.style == '4' ? "" : kEnd + kEnd + kEnd;
      EXPECT_EQ(page.find("\x1b@" + blanks + "PAGE # " + std::to_string(k + 1) + " "), 0u) << k;
      std::vector<std::string> lines = split(page, kEnd);
      EXPECT_EQ(lines.back(), "");
      lines.pop_back();
      if (k + 1 < pages.size() || c.ends_on_page_end) {
        EXPECT_EQ(int(lines.size()), c.lines_per_full_page) << "page " << k + 1;
      }
      int days_on_page = 0;
      for (std::size_t n = 0; n < lines.size(); ++n) {
        if (!is_day_line(lines[n])) continue;
        ++days_on_page;
        if (c.spacing == 'S') continue;
        ASSERT_LT(n + 1, lines.size());
        EXPECT_EQ(lines[n + 1], c.spacing == 'D' ? "" : std::string(78, '-'));
      }
      EXPECT_EQ(days_on_page, c.day_lines[k]) << "page " << k + 1;
      total_days += days_on_page;
    }
    EXPECT_EQ(total_days, c.days);
    EXPECT_EQ(job_->single_sheet, c.style == '4');
  }
}

// At 7 lines a page holds one day, so ten days reach page 10. "PAGE # 10 " runs past column 10, so
// the name part moves to a new line. With 40 letters the name ends at column 55, past the date's
// column 52, so the date moves instead.
TEST_F(PrintedChartTest, HeaderLinesThatRunPastTheirColumns) {
  dir.write("NUMLINES.DAT", "7");
  const std::string long_name(40, 'N');
  struct Case {
    std::string name;
    std::string from;
    std::string expected;
  };
  const Case cases[] = {
      {"Ann", "PAGE # 10 ",
       "PAGE # 10 " + kEnd + line({{10, "- FOR ANN"}, {52, "DATE PREPARED: 06-07-1995"}})},
      {long_name, "PAGE # 1 ",
       line({{1, "PAGE # 1 - FOR " + long_name}}) + line({{52, "DATE PREPARED: 06-07-1995"}})},
  };
  for (const Case& c : cases) {
    host.printed.clear();
    const std::string out = print(chart_request(c.name, {5, 10, 1960}, {9, 1, 1990}, 10));
    const std::size_t at = out.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    EXPECT_EQ(out.substr(at, c.expected.size()), c.expected);
  }
}

TEST_F(PrintedChartTest, AFailedRunStartsAgainFromTheFirstDay) {
  dir.write("NUMLINES.DAT", "66");
  const ChartRequest r = chart_request("ANN", {5, 10, 1960}, {9, 1, 1990}, 2000, 'D');
  const std::string whole = print(r);
  ASSERT_GT(whole.size(), 50000u);

  host.printed.clear();
  host.printer_fail_after = 30000;
  EXPECT_THROW(print_chart(job()), PrinterFailure);
  printer.reset();
  host.printed.clear();
  print_chart(job());
  printer.flush();
  EXPECT_EQ(host.printed[1], whole);
  EXPECT_EQ(chart.start_date, r.start_date);
  EXPECT_EQ(chart.start_weekday, r.start_weekday);
  EXPECT_EQ(chart.days, r.days);
}

// Keeps the screen as it was at each wait for a key.
class RecordingHost : public ScriptedHost {
 public:
  // Only calls with a negative timeout are recorded. The copy is taken before the scripted input
  // is handed over, so it shows the screen the user would be looking at.
  Input wait_input(int64_t timeout_us) override {
    if (timeout_us < 0) screens_at_waits.push_back(shown);
    return ScriptedHost::wait_input(timeout_us);
  }
  void scrolled(int top, int bottom) override {
    ScriptedHost::scrolled(top, bottom);
    // The title and the rule on rows 1 and 2 must stay in place, so scrolls of a region other than
    // rows 3 to 24 are counted apart.
    if (top != 3 || bottom != 24) ++scrolls_elsewhere;
  }
  std::vector<ScreenImage> screens_at_waits;
  int scrolls_elsewhere = 0;
};

std::string image_row(const ScreenImage& image, int r) {
  std::string s;
  for (const Cell& c : image.cells[std::size_t(r - 1)]) s += char(c.ch);
  return s;
}

class ScreenChartTest : public ::testing::Test {
 protected:
  TempDir dir;
  RecordingHost host;
  Console con{host};
  PrintChannel printer{host};
  MainProgram program{con, printer};
};

TEST_F(ScreenChartTest, FortyDaysPauseOnceThenWaitAtTheEndLine) {
  struct Colours {
    int display_mode;
    int text, mark, median, e, p, i;
  };
  for (const Colours& c : {Colours{4, 14, 15, 15, 5, 11, 14}, Colours{0, 7, 15, 15, 7, 7, 7}}) {
    SCOPED_TRACE(c.display_mode);
    host.screens_at_waits.clear();
    host.scrolls = 0;
    con.set_display_mode(DisplayMode(c.display_mode));
    program.request = chart_request("Ann", {5, 10, 1960}, {9, 1, 1990}, 40);
    host.type("xy");
    EXPECT_EQ(show_screen_chart(program), Step::redraw_main_menu);
    EXPECT_EQ(host.pending_inputs(), 0u);
    ASSERT_EQ(host.screens_at_waits.size(), 2u);

    const ScreenImage& pause = host.screens_at_waits[0];
    EXPECT_EQ(image_row(pause, 1).substr(0, 17), "BIORHYTHM FOR ANN");
    EXPECT_EQ(image_row(pause, 1).substr(41, 20), "Down < CRITICAL > Up");
    EXPECT_EQ(image_row(pause, 2), std::string(79, '-') + " ");
    EXPECT_EQ(pause.cells[0][0].fg, c.text);
    // Day 1 (P 65, E 62, I 52) on row 3, day 21 on row 23; the cursor waits on row 24.
    const std::string day1 = image_row(pause, 3);
    EXPECT_EQ(day1.substr(0, 21), "SAT  SEP  1  1990 I- ");
    EXPECT_EQ(day1.substr(51, 16), "| I         E  P");
    EXPECT_EQ(day1.substr(67), std::string(13, ' '));
    const auto& cells = pause.cells[2];
    EXPECT_EQ(cells[0].fg, c.text);
    EXPECT_EQ(cells[18].fg, c.mark);
    EXPECT_EQ(cells[51].fg, c.median);
    EXPECT_EQ(cells[53].fg, c.i);
    EXPECT_EQ(cells[63].fg, c.e);
    EXPECT_EQ(cells[66].fg, c.p);
    EXPECT_EQ(cells[66].bg, 0);
    EXPECT_EQ(image_row(pause, 23).substr(0, 18), "FRI  SEP 21  1990 ");
    EXPECT_EQ(image_row(pause, 24), std::string(80, ' '));
    EXPECT_EQ(pause.cursor_row, 24);

    const ScreenImage& end = host.screens_at_waits[1];
    EXPECT_EQ(image_row(end, 1).substr(0, 17), "BIORHYTHM FOR ANN");
    EXPECT_EQ(image_row(end, 22).substr(0, 18), "WED  OCT 10  1990 ");
    EXPECT_EQ(image_row(end, 23),
              "----------------  End - Press Any Key to return to Main Menu  ----------------" +
                  std::string(2, ' '));
    EXPECT_EQ(end.cells[22][0].fg, c.text);
    EXPECT_EQ(host.scrolls, 20);
    EXPECT_EQ(host.scrolls_elsewhere, 0);

    EXPECT_EQ(con.scroll_top(), 1);
    EXPECT_EQ(con.scroll_bottom(), kRows);
    for (int r = 1; r <= kRows; ++r) EXPECT_EQ(test::row(con, r), "") << r;
  }
}

// Two special lines push day 1 down to row 5, so day 12 is on row 16, the warning on row 17 and
// day 13 on row 18. That is short of a pause, so one key is enough.
TEST_F(ScreenChartTest, SpecialLinesOnTheScreen) {
  const CalendarDate new_year{1, 1, 1995};  // a Sunday, so the 13th is a Friday
  program.request = chart_request("Ann", new_year, new_year, 13);
  host.type("x");
  show_screen_chart(program);
  const ScreenImage& end = host.screens_at_waits.at(0);
  EXPECT_EQ(image_row(end, 3).substr(41, 20), "** HAPPY NEW YEAR **");
  EXPECT_EQ(image_row(end, 4).substr(40, 22), "** HAPPY 0 BIRTHDAY **");
  EXPECT_EQ(image_row(end, 5).substr(0, 26), "SUN  JAN  1  1995 E P+ I+ ");
  EXPECT_EQ(image_row(end, 5).substr(51, 2), "E ");
  EXPECT_EQ(image_row(end, 17).substr(33, 37), "** BEWARE??? FRIDAY THE THIRTEENTH **");
  EXPECT_EQ(image_row(end, 18).substr(0, 18), "FRI  JAN 13  1995 ");
  EXPECT_EQ(end.cells[2][41].fg, 15);
  EXPECT_EQ(end.cells[16][33].fg, 15);
  EXPECT_EQ(end.cells[4][19].fg, 15);  // the marks
}

// The key arrives at the pause, while scrolling is still limited to the chart rows. The exception
// skips the normal return, so the region has to be restored on that path too.
TEST_F(ScreenChartTest, F10GivesTheWholeScreenBack) {
  con.arm_f10();
  program.request = chart_request("Ann", {5, 10, 1960}, {9, 1, 1990}, 40);
  host.press(key::f10);
  EXPECT_THROW(show_screen_chart(program), F10Pressed);
  EXPECT_EQ(con.scroll_top(), 1);
  EXPECT_EQ(con.scroll_bottom(), kRows);
}

// The positions are stored in program before the hand-off leaves by exception, so they can still
// be read here. They are raw positions, 2 below the columns a chart would use.
TEST(ForecastEvaluation, LeavesThePositionsAndHandsOnToTheForecast) {
  TempDir dir;
  ScriptedHost host;
  Console con{host};
  PrintChannel printer{host};
  MainProgram program{con, printer};
  program.request_kind = RequestKind::forecast;
  // Day 11 of life: P 52, E 62, I 68.
  program.request = chart_request("Ann", {1, 1, 1995}, {1, 12, 1995}, 1);
  host.type("s");  // the hand-off's output question
  EXPECT_THROW(evaluate_forecast_day(program), test::ProgramSwitched);
  EXPECT_EQ(program.forecast_positions.p, 52);
  EXPECT_EQ(program.forecast_positions.e, 62);
  EXPECT_EQ(program.forecast_positions.i, 68);
  EXPECT_EQ(dir.read("FORECAST.DAT").substr(0, 4), "SCHH");
  printer.flush();
  EXPECT_TRUE(host.printed[1].empty());
}

}  // namespace
}  // namespace kv
