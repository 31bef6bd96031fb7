// Two copies of the program running in one directory: each hand-off reaches
// the next program of its own copy, whatever the other copy wrote to the
// hand-off files meanwhile. The copies are two hosts in this process, their
// steps interleaved as the tables say.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/forecast_classification.h"
#include "core/handoff_files.h"
#include "core/readings.h"
#include "forecast/forecast_report.h"
#include "main/compat_handoff.h"
#include "main/forecast_handoff.h"
#include "main/main_loop.h"
#include "main/main_menu.h"
#include "modules/module_guard.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"
#include "ui/console.h"
#include "ui/print_channel.h"

namespace kv {
namespace {

using test::ProgramSwitched;
using test::ScriptedHost;
using test::TempDir;

// One running copy: its host, and the program on it now.
struct Copy {
  ScriptedHost host;
  std::unique_ptr<Console> console = std::make_unique<Console>(host);
  std::unique_ptr<PrintChannel> printer = std::make_unique<PrintChannel>(host);
  std::optional<ProgramSwitched> switched;

  // The program switched to starts on what was handed over.
  void start_next() {
    host.inherited = switched->state;
    console = std::make_unique<Console>(host);
    printer = std::make_unique<PrintChannel>(host);
  }
};

// KV45's menu key C: COMPAT.DAT armed and KV45MOD3 started.
void press_c(Copy& copy) {
  MainProgram program(*copy.console, *copy.printer);
  copy.host.type("c");
  ASSERT_EQ(redraw_main_menu(program), Step::compatibility);
  try {
    compat_handoff(program);
  } catch (const ProgramSwitched& s) {
    copy.switched = s;
  }
  ASSERT_TRUE(copy.switched);
  EXPECT_EQ(copy.switched->program, "KV45MOD3");
}

// KV45MOD3's start guard; true when it let the module run.
bool module_starts(Copy& copy) {
  copy.start_next();
  try {
    check_started_by_main(*copy.console);
    return true;
  } catch (const StartRefused&) {
    return false;
  }
}

TEST(TwoCopies, EachComparisonModuleIsLetInByItsOwnCopy) {
  // The steps of copies A (0) and B (1): K arms the token, M starts the module.
  const char* const orders[] = {
      "A:K B:K A:M B:M",
      "A:K B:K B:M A:M",
      "A:K A:M B:K B:M",
      "B:K A:K A:M B:M",
  };
  for (const char* order : orders) {
    SCOPED_TRACE(order);
    TempDir dir;
    Copy copies[2];
    const std::string steps = order;
    for (std::size_t at = 0; at < steps.size(); at += 4) {
      Copy& copy = copies[steps[at] - 'A'];
      if (steps[at + 2] == 'K')
        press_c(copy);
      else
        EXPECT_TRUE(module_starts(copy)) << "copy " << steps[at];
    }
    // The token is used up: the module started by hand is refused.
    ScriptedHost by_hand;
    Console con(by_hand);
    EXPECT_THROW(check_started_by_main(con), StartRefused);
  }
}

// A forecast of one copy: its person and day, printed or on the screen.
struct Forecast {
  const char* name;
  DayPositions positions;
  bool printed;
  std::string code() const { return classify_forecast_day(positions.p, positions.e, positions.i); }
};

// KV45's forecast hand-off up to the start of KV45MOD2.
void hand_off_forecast(Copy& copy, const Forecast& f) {
  MainProgram program(*copy.console, *copy.printer);
  program.request.name = f.name;
  program.request.birth_date = {1, 15, 1950};
  program.request.start_date = {12, 31, 1995};
  program.forecast_positions = f.positions;
  copy.host.type(f.printed ? "p " : "s");
  try {
    forecast_handoff(program);
  } catch (const ProgramSwitched& s) {
    copy.switched = s;
  }
  ASSERT_TRUE(copy.switched);
  EXPECT_EQ(copy.switched->program, "KV45MOD2");
}

// What one run of KV45MOD2 and the KV45 after it did.
struct AfterReport {
  bool showed_reading = false;    // the reading of the copy's own forecast
  bool straight_to_menu = false;  // KV45 skipped its logo, as after a module
};

bool screen_shows(Console& con, std::string_view text) {
  for (int r = 1; r <= kRows; ++r)
    if (test::row(con, r).find(text) != std::string::npos) return true;
  return false;
}

// KV45MOD2 up to its way back, then KV45's start.
AfterReport report_then_main(Copy& copy, const Forecast& f) {
  AfterReport after;
  copy.start_next();
  copy.host.type(" ");
  copy.switched.reset();
  try {
    forecast_report(*copy.console, *copy.printer);
  } catch (const ProgramSwitched& s) {
    copy.switched = s;
  }
  if (!copy.switched) return after;
  after.showed_reading = screen_shows(*copy.console, find_reading(f.code())->lines[0]);
  copy.start_next();
  MainProgram program(*copy.console, *copy.printer);
  copy.host.after(100000);  // a key a while later, which a logo would wait for
  copy.host.type(" ");
  const int presents = copy.host.presents;
  after.straight_to_menu =
      start_up(program) == Step::redraw_main_menu && copy.host.presents == presents;
  return after;
}

// Another copy's KV45 started by hand: it blanks FORECAST.DAT's fields.
void main_started_by_hand() {
  ScriptedHost host;
  Console con(host);
  PrintChannel printer(host);
  MainProgram program(con, printer);
  host.after(100000);  // past the logo
  host.type(" ");
  start_up(program);
}

TEST(TwoCopies, EachForecastReportShowsTheReadingOfItsOwnCopy) {
  const Forecast forecasts[2] = {{"Ada", {50, 40, 60}, true}, {"Bob", {10, 95, 5}, false}};
  ASSERT_NE(forecasts[0].code(), forecasts[1].code());
  // F hands a forecast off, R runs the report and returns to KV45, H is
  // another KV45 started by hand in the directory.
  const char* const orders[] = {
      "A:F B:F A:R B:R",
      "A:F B:F B:R A:R",
      "A:F B:F H:H A:R B:R",
      "B:F A:F H:H B:R H:H A:R",
  };
  for (const char* order : orders) {
    SCOPED_TRACE(order);
    TempDir dir;
    Copy copies[2];
    const std::string steps = order;
    for (std::size_t at = 0; at < steps.size(); at += 4) {
      const int who = steps[at] - 'A';
      if (steps[at + 2] == 'H') {
        main_started_by_hand();
      } else if (steps[at + 2] == 'F') {
        hand_off_forecast(copies[who], forecasts[who]);
      } else {
        const AfterReport after = report_then_main(copies[who], forecasts[who]);
        EXPECT_TRUE(after.showed_reading) << "copy " << steps[at];
        EXPECT_TRUE(after.straight_to_menu) << "copy " << steps[at] << " showed its logo";
      }
    }
    // Each printed forecast is one job: its own heading and its own reading.
    const std::string& printed = copies[0].host.printed[1];
    EXPECT_NE(printed.find("DAILY FORECAST FOR ADA"), std::string::npos);
    EXPECT_NE(printed.find(std::string(find_reading(forecasts[0].code())->lines[0])),
              std::string::npos);
    EXPECT_EQ(copies[0].host.printer_jobs, 1);
    EXPECT_EQ(copies[1].host.printer_jobs, 0);
  }
}

}  // namespace
}  // namespace kv
