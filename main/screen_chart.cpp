// The chart on the screen: a two-line header, the day lines scrolling in
// rows 3-24 below it, a pause every screenful and an end line.

#include <string>

#include "core/cycles.h"
#include "core/upper_case.h"
#include "main/chart.h"
#include "main/chart_day_loop.h"

namespace kv {

namespace {

struct SymbolColour {
  char symbol;
  Scheme scheme;
};
constexpr SymbolColour kSymbolColours[] = {
    {'E', {{5, -1}, {7, -1}}},
    {'P', {{11, -1}, {7, -1}}},
    {'I', {{14, -1}, {7, -1}}},
    {'|', {{15, -1}, {15, -1}}},
};

const Scheme& symbol_colour(char symbol) {
  for (const SymbolColour& c : kSymbolColours)
    if (c.symbol == symbol) return c.scheme;
  return palette::bright_white;
}

constexpr int kFirstChartRow = 3;
constexpr int kLastChartRow = 24;
constexpr int kLinesPerPause = 21;
constexpr int kRuleLength = 79;

constexpr const char* kTitle = "BIORHYTHM FOR ";
constexpr int kLegendCol = 42;
constexpr const char* kLegend = "Down < CRITICAL > Up";
constexpr const char* kEndLine =
    "----------------  End - Press Any Key to return to Main Menu  ----------------";

class ScreenChart : public ChartSink {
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

  void day_line(const ChartDay& day) override {
    con_.use(palette::yellow_text);
    con_.write(date_prefix(day));
    const DayPositions& p = day.positions;
    const std::string marks = critical_marks(p.p, p.e, p.i, MarkOutput::screen);
    if (!marks.empty()) {
      con_.use(palette::bright_white);
      con_.write(marks);
    }
    const PlotRow row = plot_row(p);
    for (int k = 0; k < row.count; ++k) {
      const PlotSymbol& s = row.symbols[std::size_t(k)];
      con_.tab(s.col);
      con_.use(symbol_colour(s.symbol));
      con_.write(std::string_view(&s.symbol, 1));
    }
    if (row.trailing_tab) con_.tab(row.trailing_tab);
    end_line();
  }

  void day_done(const ChartDay&) override { pause_check(); }

 private:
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
  con.set_scroll_region(kFirstChartRow, kLastChartRow);
  try {
    ScreenChart chart(con);
    run_day_loop(request, request.day_count, chart);
    con.use(palette::yellow_on_black);
    con.tab(1);
    con.write(kEndLine);
    con.line_break();
    con.wait_key();
  } catch (const F10Pressed&) {
    // The menu is drawn on the whole screen again.
    con.set_scroll_region(1, kRows);
    throw;
  }
  con.set_scroll_region(1, kRows);
  con.clear();
  return Step::redraw_main_menu;
}

}  // namespace kv
