// The chart on the screen: a two-line header, the day lines scrolling in
// rows 3-24 below it, a pause every screenful and an end line.

#include "main/screen_chart.h"

#include <string>

#include "core/cycles.h"
#include "core/day_loop.h"
#include "core/upper_case.h"
#include "printouts/day_line.h"

namespace kv {

namespace {

constexpr DayLineColours kDayLineColours{
    .prefix = palette::yellow_text,
    .marks = palette::bright_white,
    .physical = palette::chart_physical,
    .emotional = palette::chart_emotional,
    .intellectual = palette::chart_intellectual,
    .median = palette::bright_white,
};

constexpr int kFirstChartRow = 3;
constexpr int kLastChartRow = 24;
// Rows 3 to 24 hold 22 lines; after 21 the cursor stands on the empty row 24, so the pause comes
// before anything scrolls out unread.
constexpr int kLinesPerPause = 21;
constexpr int kRuleLength = 79;

constexpr const char* kTitle = "BIORHYTHM FOR ";
// The 14 characters of kTitle put the name at column 15, which leaves it 27 columns; draw_header
// writes the legend after the name, so it covers a longer one from column 42 on.
constexpr int kLegendCol = 42;
constexpr const char* kLegend = "Down < CRITICAL > Up";
constexpr const char* kEndLine =
    "----------------  End - Press Any Key to return to Main Menu  ----------------";

// Receives the chart from run_day_loop and hands itself to write_day_line, which sends the pieces
// back through text and tab; the private base keeps that second role inside the class.
class ScreenChart : public ChartSink, private DayLineOutput {
 public:
  explicit ScreenChart(Console& console) : con_(console) {}

  ChartMedium medium() const override { return ChartMedium::screen; }

  void special_line(const SpecialLine& line, const ChartDay&) override {
    con_.use(palette::bright_white);
    con_.tab(line.col);
    con_.write(line.text);
    end_line();
    pause_check();
  }

  // Counts the line but leaves the pause to day_done, unlike special_line, which checks for
  // itself.
  void day_line(const ChartDay& day) override {
    write_day_line(day, MarkOutput::screen, kDayLineColours, *this);
    end_line();
  }

  void day_done(const ChartDay&) override { pause_check(); }

 private:
  void text(std::string_view text, const Scheme& colours) override {
    con_.use(colours);
    con_.write(text);
  }
  void tab(int col) override { con_.tab(col); }

  void end_line() {
    con_.line_break();
    ++line_count_;
  }
  // A screenful: wait for any key, nothing shown while waiting.
  void pause_check() {
    if (line_count_ < kLinesPerPause) return;
    con_.wait_key();
    line_count_ = 1;
  }

  Console& con_;
  int line_count_ = 0;
};

void draw_header(Console& con, const std::string& name) {
  con.use(palette::yellow_on_black);
  con.clear();
  con.at(1, 1, kTitle);
  con.write(upper_case(name));
  con.at(1, kLegendCol, kLegend);
  con.line_break();
  con.tab(1);
  con.write(std::string(kRuleLength, '-'));
  con.line_break();
}

}  // namespace

Step show_screen_chart(MainProgram& program) {
  Console& con = program.console;
  const ChartRequest& request = program.request;
  draw_header(con, request.name);
  {
    // F10 unwinds through here too: the menu is drawn on the whole screen.
    const ScrollRegion chart_rows(con, kFirstChartRow, kLastChartRow);
    ScreenChart chart(con);
    run_day_loop(request, request.day_count, chart);
    con.use(palette::yellow_on_black);
    con.tab(1);
    con.write(kEndLine);
    con.line_break();
    con.wait_key();
  }
  // Placed after the block so that chart_rows is already destroyed when the screen is cleared.
  con.clear();
  return Step::redraw_main_menu;
}

}  // namespace kv
