// The chart on the printer: pages of NUMLINES.DAT lines, each with its
// header, in single, double or ruled spacing, ended by a form feed.

#include "printouts/printed_chart.h"

#include <cstdio>
#include <string>

#include "core/cycles.h"
#include "core/day_loop.h"
#include "core/printout_files.h"
#include "core/upper_case.h"
#include "printouts/cover_sheet.h"
#include "printouts/day_line.h"
#include "printouts/printout_start.h"

namespace kv {

namespace {

constexpr int kHeaderLines = 7;
constexpr int kRuleLength = 78;

struct HeaderItem {
  int col;
  const char* text;
};
constexpr HeaderItem kColumnHeads[] = {{6, "DATE"}, {32, "(-)"}, {51, "(0)"}, {70, "(+)"}};
constexpr int kNameCol = 10;
constexpr int kDateCol = 52;

std::string date_prepared(const LocalDate& d) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", d.month % 100, d.day % 100, d.year % 10000);
  return text;
}

// Paper has no colours.
constexpr DayLineColours kNoColours{};

class PrintedChart : public ChartSink, private DayLineOutput {
 public:
  explicit PrintedChart(PrintJob& job)
      : job_(job),
        printer_(job.printer),
        name_(upper_case(job.request.name)),
        date_prepared_(date_prepared(job.today)) {}

  void print() {
    lines_per_page_ = read_lines_per_page();
    page_header();
    run_day_loop(job_.request, job_.request.day_count, *this);
    if (line_count_ > 0) printer_.form_feed();
  }

  ChartMedium medium() const override { return ChartMedium::printer; }

  void special_line(const SpecialLine& line, const ChartDay& day) override {
    printer_.tab(line.col);
    printer_.text(line.text);
    end_line();
    page_check(day, true);
  }

  void day_line(const ChartDay& day) override {
    write_day_line(day, MarkOutput::printer, kNoColours, *this);
    end_line();
  }

  void day_done(const ChartDay& day) override {
    job_.after_each_day();
    const LineSpacing spacing = job_.request.spacing;
    if (spacing == LineSpacing::double_spaced) end_line();
    if (spacing == LineSpacing::double_with_lines) {
      printer_.text(std::string(kRuleLength, '-'));
      end_line();
    }
    page_check(day, false);
  }

 private:
  void text(std::string_view text, const Scheme&) override { printer_.text(text); }
  void tab(int col) override { printer_.tab(col); }

  void end_line() {
    printer_.line_end();
    ++line_count_;
  }

  // A page holds lines_per_page - 1 lines with single spacing; double
  // spacing adds two lines at a time, so the test allows a line either way.
  // Below 7 lines per page the count never meets the test.
  void page_check(const ChartDay& day, bool day_line_follows) {
    const int n = lines_per_page_;
    if (line_count_ != n - 1 && line_count_ != n && line_count_ != n + 1) return;
    printer_.form_feed();
    printer_.line_end();
    line_count_ = 0;
    // A header only when more of the chart follows on the new page.
    if (day.last && !day_line_follows) return;
    page_header();
  }

  void page_header() {
    job_.single_sheet = start_printout_page(printer_);
    ++page_number_;
    printer_.text("PAGE #");
    printer_.number(long(page_number_));
    printer_.tab(kNameCol);
    printer_.text("- FOR ");
    printer_.text(name_);
    printer_.tab(kDateCol);
    printer_.text("DATE PREPARED: ");
    printer_.text(date_prepared_);
    printer_.line_end();
    printer_.line_end();
    for (const HeaderItem& head : kColumnHeads) {
      printer_.tab(head.col);
      printer_.text(head.text);
    }
    printer_.line_end();
    printer_.line_end();
    line_count_ = kHeaderLines;
  }

  PrintJob& job_;
  PrintChannel& printer_;
  const std::string name_;
  const std::string date_prepared_;
  int lines_per_page_ = 0;
  int line_count_ = 0;
  int page_number_ = 0;
};

}  // namespace

void print_chart(PrintJob& job) {
  PrintedChart chart(job);
  chart.print();
}

void print_chart_job(PrintJob& job) {
  if (job.request.cover_sheet == CoverSheet::yes) print_cover_sheet(job);
  print_chart(job);
}

}  // namespace kv
