/*
 * Runs confirm_printer_ready against a scripted host and checks the screen, the current colours
 * and the bytes that reached the printer. The flow under test draws a panel and waits for a key:
 * Esc returns false, another key runs the job, and a printer failure inside the job shows a
 * message and waits again. Keys are queued before the call that reads them. Console, host and
 * printer channel are shared by all passes of a loop, so start() refills the screen for a new
 * mode.
 */
#include "ui/printer_ready.h"

#include <gtest/gtest.h>

#include <string>

#include "core/printer_settings.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"
#include "ui/console.h"
#include "ui/print_channel.h"

namespace kv {
namespace {

using test::ScriptedHost;
using test::text_at;

// Written from column 21, this heading is 40 characters long and ends in column 60; the
// explanation heading is one space shorter and ends in column 59.
const std::string kChartHeading = "   Please make sure the printer is:     ";
const std::string kExplanationHeading = "   Please make sure the printer is:    ";
const std::string kPrompt = " Press ANY KEY to Print or <ESC> to abort ";
const std::string kFailure = " PRINTER IS NOT RESPONDING - PLEASE CHECK ";

struct Mode {
  const char* name;
  ReadyVariant variant;
  int display_mode;
  Pair panel;
  Pair prompt;
  Pair failure;  // blinking foreground as 16-31
  // Pair left current once Esc gives up after a failure: the chart variant returns to a steady
  // foreground, the explanation variant keeps the blinking failure pair.
  Pair after_failure;
};

const Mode kModes[] = {
    {"chart, colour", ReadyVariant::chart, 4, {11, 1}, {14, 0}, {30, 0}, {14, 1}},
    {"chart, mono", ReadyVariant::chart, 0, {7, 0}, {7, 0}, {23, 0}, {7, 0}},
    {"explanation, colour", ReadyVariant::explanation, 4, {11, 1}, {14, 0}, {30, 0}, {30, 0}},
    {"explanation, mono", ReadyVariant::explanation, 0, {0, 7}, {7, 0}, {23, 0}, {23, 0}},
};

class ReadinessPanel : public ::testing::Test {
 protected:
  // A screen full of 'x' in 5 on 3, and those colours current.
  void start(const Mode& m) {
    con.set_display_mode(DisplayMode(m.display_mode));
    // No entry of kModes uses 5 on 3, so a cell still in that pair was not written to.
    con.set_colours({5, 3});
    for (int r = 1; r <= kRows; ++r) con.at(r, 1, std::string(kCols, 'x'));
    con.move(1, 1);
  }
  bool run(const Mode& m, const std::function<void()>& job) {
    return confirm_printer_ready(con, printer, m.variant, job);
  }
  // Background of cleared cells, which can differ from m.panel.bg: explanation in mono writes its
  // texts 0 on 7 but clears to background 0.
  int panel_background(const Mode& m) const { return m.display_mode > 1 ? 1 : 0; }

  void expect_colours(int row, int col, Pair p, const std::string& what) {
    const Cell& c = con.cell(row, col);
    // The pair's foreground carries the blink as 16, while a cell keeps it apart: 30 is expected
    // as colour 14 with blink set.
    EXPECT_EQ(c.fg, p.fg & 15) << what;
    EXPECT_EQ(c.bg, p.bg) << what;
    EXPECT_EQ(c.blink, p.fg >= 16) << what;
  }

  test::TempDir dir;
  // Must stay declared before con and printer, whose initialisers bind to it; members are built in
  // declaration order.
  ScriptedHost host;
  Console con{host};
  PrintChannel printer{host};
};

TEST_F(ReadinessPanel, DrawsThePanelOfEachVariant) {
  for (const Mode& m : kModes) {
    start(m);
    host.press(key::esc);
    bool ran = false;
    EXPECT_FALSE(run(m, [&] { ran = true; })) << m.name;
    EXPECT_FALSE(ran) << m.name;

    const bool chart = m.variant == ReadyVariant::chart;
    const std::string& heading = chart ? kChartHeading : kExplanationHeading;
    EXPECT_EQ(text_at(con, 12, 21, int(heading.size())), heading) << m.name;
    EXPECT_EQ(text_at(con, 14, 21, 39), "          * Powered up                 ") << m.name;
    EXPECT_EQ(text_at(con, 15, 21, 39), "          * Loaded with paper          ") << m.name;
    EXPECT_EQ(text_at(con, 16, 21, 39), "          * On line                    ") << m.name;
    EXPECT_EQ(text_at(con, 18, 20, 42), kPrompt) << m.name;
    for (int row : {12, 14, 15, 16}) expect_colours(row, 21, m.panel, m.name);
    expect_colours(18, 20, m.prompt, m.name);
    expect_colours(18, 61, m.prompt, m.name);

    // Cleared cells keep the foreground that was current.
    const Pair cleared{5, panel_background(m)};
    struct Spot {
      int row, col;
      bool cleared;
    };
    // The spots lie on both sides of the cleared area's edges. In row 21 the chart variant clears
    // columns 30 to 51, so 29 and 52 must keep their 'x'; the explanation variant leaves all four
    // cells alone.
    const Spot spots[] = {
        {12, 20, true},   {12, 60, !chart}, {12, 61, false}, {13, 20, !chart},
        {17, 20, true},   {17, 60, true},   {17, 61, false}, {19, 20, true},
        {20, 20, !chart}, {20, 60, !chart}, {21, 29, false}, {21, 30, chart},
        {21, 51, chart},  {21, 52, false},  {11, 20, false}, {19, 19, false},
    };
    for (const Spot& s : spots) {
      const std::string where =
          std::string(m.name) + " at " + std::to_string(s.row) + "," + std::to_string(s.col);
      if (s.row == 12 && s.col > 20 && s.col <= 60) continue;  // the heading
      EXPECT_EQ(con.cell(s.row, s.col).ch, s.cleared ? ' ' : 'x') << where;
      expect_colours(s.row, s.col, s.cleared ? cleared : Pair{5, 3}, where);
    }
    // Equality with the final image also means that Esc neither erases nor redraws anything.
    EXPECT_EQ(host.waited, con.image()) << m.name << ": the panel shows while the key is awaited";
  }
}

TEST_F(ReadinessPanel, AnyKeyClearsTheMessageRowAndRunsTheJob) {
  for (const Mode& m : kModes) {
    start(m);
    host.press(key::extended(59));  // F1: extended keys count too
    int runs = 0;
    EXPECT_TRUE(run(m, [&] {
      ++runs;
      printer.line("CHART");
      printer.finish();
    })) << m.name;
    EXPECT_EQ(runs, 1) << m.name;
    // The blanked strip is 42 wide, columns 20 to 61, so column 62 is the first that must survive.
    EXPECT_EQ(text_at(con, 20, 20, 42), std::string(42, ' ')) << m.name;
    // Only the background is set: the prompt's foreground stays current.
    expect_colours(20, 61, {m.prompt.fg, panel_background(m)}, m.name);
    EXPECT_EQ(con.cell(20, 62).ch, 'x') << m.name;
    EXPECT_EQ(text_at(con, 18, 20, 42), kPrompt) << m.name << ": the panel stays";
    EXPECT_EQ(host.printed[1], "CHART\r\n") << m.name;
    // The host outlives this pass; without the clear, the next mode would find this mode's output
    // in front of its own.
    host.printed.clear();
  }
}

// A job of five indented lines after the style's bytes; each line's text is
// sent as soon as it is printed, so a failure stops the job in mid-line.
struct LineJob {
  // Both members are references because run takes a std::function, which holds a copy of the job:
  // the copy still writes to the test's own printer and log.
  PrintChannel& printer;
  std::string& log;
  void operator()() const {
    prepare_printer(printer);
    for (int i = 1; i <= 5; ++i) {
      printer.tab(3);
      printer.text("LINE " + std::to_string(i));
      printer.flush();
      printer.line_end();
      // Added only after line_end returns, so the log tells which lines the job got through, not
      // which bytes the printer took.
      log += char('0' + i);
    }
    printer.finish();
  }
};

const std::string kWholeJob = "\033E  LINE 1\r\n  LINE 2\r\n  LINE 3\r\n  LINE 4\r\n  LINE 5\r\n";

TEST_F(ReadinessPanel, FailureShowsTheMessageAndEscGivesUp) {
  dir.write(kStyleFile, "5");
  for (const Mode& m : kModes) {
    start(m);
    host.printed.clear();
    host.printer_fail_after = 20;  // in the middle of line 3
    // 'a' answers the prompt and starts the job; Esc answers the wait after the failure.
    host.type("a");
    host.press(key::esc);
    std::string log;
    EXPECT_FALSE(run(m, LineJob{printer, log})) << m.name;
    EXPECT_EQ(log, "12") << m.name << ": the job stops where the printer failed";
    EXPECT_EQ(host.printed[1], kWholeJob.substr(0, 20)) << m.name;

    EXPECT_EQ(text_at(con, 20, 20, 42), kFailure) << m.name;
    expect_colours(20, 20, m.failure, m.name);
    expect_colours(20, 61, m.failure, m.name);
    // The two headings agree in their first 35 characters, so one constant serves both variants.
    EXPECT_EQ(text_at(con, 12, 21, 35), kChartHeading.substr(0, 35)) << m.name;
    EXPECT_EQ(text_at(con, 18, 20, 42), kPrompt) << m.name << ": the panel is not redrawn";
    EXPECT_EQ(host.waited, con.image()) << m.name;
    EXPECT_EQ(con.fg(), m.after_failure.fg) << m.name;
    EXPECT_EQ(con.bg(), m.after_failure.bg) << m.name;
  }
}

TEST_F(ReadinessPanel, ThePrintersOwnReasonShowsUnderTheMessageUntilTheNextKey) {
  struct Case {
    const char* name;
    std::string reason;
    std::string row21;  // 42 columns from column 20; "" when the panel's own
  };
  // The reason is fitted into 42 columns: 12 characters get 15 spaces on each side, while 44
  // characters are cut to the first 41 behind one leading space.
  const Case cases[] = {
      {"short", "lp: Destination \"raw\" is not accepting jobs.",
       " lp: Destination \"raw\" is not accepting jo"},
      {"centred", "out of paper", "               out of paper               "},
      {"none", "", ""},
  };
  for (const Case& c : cases)
    for (const Mode& m : {kModes[0], kModes[3]}) {
      const std::string what = std::string(c.name) + ", " + m.name;
      start(m);
      const std::string x(10, 'x');
      const std::string panel_row21 =
          m.variant == ReadyVariant::chart ? x + std::string(22, ' ') + x : std::string(42, 'x');
      host.printer_reason = c.reason;
      host.type("a");
      host.press(key::esc);
      auto failing = [&] {
        host.printer_fail_after = 0;
        printer.line("X");
        printer.finish();
      };
      EXPECT_FALSE(run(m, failing)) << what;
      EXPECT_EQ(text_at(con, 20, 20, 42), kFailure) << what;
      EXPECT_EQ(text_at(con, 21, 20, 42), c.row21.empty() ? panel_row21 : c.row21) << what;
      if (!c.reason.empty())
        expect_colours(21, 30, {m.display_mode ? 14 : 7, m.display_mode ? 1 : 0}, what);
      EXPECT_EQ(con.fg(), m.after_failure.fg) << what;

      // The next key clears it with the message.
      host.type("ab");
      int runs = 0;
      EXPECT_TRUE(run(m, [&] {
        if (++runs == 1) failing();
      })) << what;
      if (!c.reason.empty()) {
        EXPECT_EQ(text_at(con, 21, 20, 42), std::string(42, ' ')) << what;
      }
    }
}

TEST_F(ReadinessPanel, KeyAfterAFailurePrintsTheWholeJobAgain) {
  dir.write(kStyleFile, "5");
  const Mode& m = kModes[0];
  start(m);
  host.printer_fail_after = 20;
  host.type("ab");
  std::string log;
  EXPECT_TRUE(run(m, LineJob{printer, log}));
  EXPECT_EQ(log, "1212345");
  EXPECT_EQ(host.printed[1], kWholeJob.substr(0, 20) + kWholeJob);
  EXPECT_EQ(text_at(con, 20, 20, 42), std::string(42, ' '));
  expect_colours(20, 20, {14, 1}, "row 20 cleared again");
  EXPECT_EQ(host.printer_jobs, 1);
}

TEST_F(ReadinessPanel, RepeatedFailuresWaitForAKeyEachTime) {
  const Mode& m = kModes[2];
  start(m);
  host.type("ab");
  host.press(key::esc);
  int runs = 0;
  auto job = [&] {
    ++runs;
    // A failure point is used up once hit, so each run sets it anew; otherwise the run started by
    // 'b' would succeed.
    host.printer_fail_after = 0;
    printer.line("X");
    printer.finish();
  };
  EXPECT_FALSE(run(m, job));
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(text_at(con, 20, 20, 42), kFailure);
  EXPECT_EQ(host.printed[1], "");
}

TEST_F(ReadinessPanel, F10GivesTheJobUpAtOnce) {
  const Mode& m = kModes[0];
  start(m);
  con.arm_f10();
  host.type("a");
  host.press(key::f10);
  auto job = [&] {
    printer.line("PAGE 1");
    // F10 is queued behind 'a', so this poll meets it and throws; PAGE 2 and finish are not
    // reached. The exception has to pass through confirm_printer_ready, not be handled as a
    // printer failure.
    con.poll_key();
    printer.line("PAGE 2");
    printer.finish();
  };
  EXPECT_THROW(run(m, job), F10Pressed);
  EXPECT_EQ(host.printed[1], "");  // nothing the printer had not taken yet
  EXPECT_EQ(host.printer_give_ups, 1);
  EXPECT_EQ(host.printer_jobs, 0);
}

}  // namespace
}  // namespace kv
