// Every screen as the user sees it, kept as golden captures: each row of the
// table starts KV45 at a step (or a screen routine), types its keys and
// compares the screen shown when the program then waits. A program switch
// goes on into the module (or back into KV45) on the same host, with the keys
// that are left, so the modules' screens are reached as the user reaches them.
//
// A new screen is one row: its fixture name, where it starts (usually
// Step::redraw_main_menu, then the menu key), the keys that lead to it, and
// any data files, display class or host set-up it needs. Run
// `KV_UPDATE_GOLDENS=1 make test` once to write tests/golden/<name>.txt,
// check that file against what the screen must show, and commit it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "main/main_loop.h"
#include "main/main_program.h"
#include "support/dialog_keys.h"
#include "support/golden_screen.h"
#include "support/name_records.h"
#include "support/program_switching.h"
#include "support/screen_scenario.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"
#include "ui/console.h"
#include "ui/display_mode.h"
#include "ui/print_channel.h"

namespace kv {
namespace {

using test::name_record;
using test::ScriptedHost;

// The program from its start-up (the logo on a fresh start).
struct FreshStart {};
// The main loop from a step, or a screen routine whose step the loop takes on.
using Start = std::variant<FreshStart, Step, Step (*)(MainProgram&)>;

struct DataFile {
  const char* name;
  std::string bytes;
};

struct ScreenCase {
  const char* golden;  // tests/golden/<golden>.txt, and the test's name
  Start start;
  std::string keys;  // as support/screen_scenario.h writes them
  std::vector<DataFile> files = {};
  int display = 4;                                     // the display class found at start-up
  std::function<void(ScriptedHost&)> host_setup = {};  // printer faults and the like
  test::ShotAt at = test::ShotAt::wait;
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
  *os << c.golden;
}

// Three persons, a deleted slot between them, a name that fills its field.
const DataFile kNames{"NAMES.DAT", name_record("Grace Hopper", "12091906  ") +
                                       name_record("Ada Lovelace", "12101815  ") +
                                       name_record("", "") +
                                       name_record("Alexandrina Victoria Sa", "05241819  ")};

using namespace test::dialog_keys;
// Names that do not fit their heading row: each item of the line moves whole.
const std::string kName62 = "Maximiliana Theodora Wilhelmina Konstanze von Habsburg-Lothrin";
const std::string kName39a = "Bartholomew Archibald Fitzwilliam Jones";
const std::string kName39b = "Wilhelmina Constance Harriet Pemberton-";

const ScreenCase kScreens[] = {
    {"logo", FreshStart{}, ""},
    {"logo_mono", FreshStart{}, "", {}, 0},
    {"main_menu", Step::redraw_main_menu, ""},
    {"main_menu_mono", Step::redraw_main_menu, "", {}, 0},
    {"screen_blank", Step::redraw_main_menu, "s"},
    {"exit_box", Step::redraw_main_menu, "e"},
    {"exit_box_cga", Step::redraw_main_menu, "e", {}, 2},
    {"request_date_chart", Step::redraw_main_menu, kChart},
    {"request_date_chart_mono", Step::redraw_main_menu, kChart, {}, 0},
    {"request_date_forecast", Step::redraw_main_menu, kForecast},
    {"request_date_month_typed", Step::redraw_main_menu, kChart + "0"},
    {"request_date_rejected",
     Step::redraw_main_menu,
     kChart + "02301995",
     {},
     4,
     {},
     test::ShotAt::pause},
    {"request_person_chart", Step::redraw_main_menu, kChart + kDate},
    {"request_person_forecast", Step::redraw_main_menu, kForecast + kDate},
    {"request_birth_date_chart", Step::redraw_main_menu, kChart + kDate + kPerson},
    {"request_birth_date_forecast", Step::redraw_main_menu, kForecast + kDate + kPerson},
    {"request_day_count", Step::redraw_main_menu, kToDayCount},
    {"request_cover_sheet", Step::redraw_main_menu, kToCoverSheet},
    {"request_output", Step::redraw_main_menu, kToCoverSheet + "n"},
    {"request_spacing", Step::redraw_main_menu, kToCoverSheet + "np"},
    {"request_spacing_after_cover_sheet", Step::redraw_main_menu, kToCoverSheet + "y"},
    {"printer_ready_chart", Step::redraw_main_menu, kToPanel},
    {"printer_ready_chart_mono", Step::redraw_main_menu, kToPanel, {}, 0},
    {"printer_not_responding",
     Step::redraw_main_menu,
     kToPanel + " ",
     {},
     4,
     [](ScriptedHost& h) { h.printer_fail_after = 100; }},
    {"printer_not_responding_mono",
     Step::redraw_main_menu,
     kToPanel + " ",
     {},
     0,
     [](ScriptedHost& h) { h.printer_fail_after = 100; }},
    {"screen_chart_page", Step::redraw_main_menu, kToCoverSheet + "ns"},
    {"screen_chart_page_mono", Step::redraw_main_menu, kToCoverSheet + "ns", {}, 0},
    {"screen_chart_end", Step::redraw_main_menu, kToDayCount + "25<Enter>ns "},
    {"menu_after_f10", Step::redraw_main_menu, kToCoverSheet + "ns<F10>"},
    {"name_picker", Step::redraw_main_menu, kChart + kDate + "x<Enter>", {kNames}},
    {"name_picker_mono", Step::redraw_main_menu, kChart + kDate + "x<Enter>", {kNames}, 0},
    {"name_picker_empty_slot",
     Step::redraw_main_menu,
     kChart + kDate + "x<Enter>3<Enter>",
     {kNames}},
    {"explanation_output", Step::redraw_main_menu, "w"},
    {"explanation_page_1", Step::redraw_main_menu, "ws"},
    {"explanation_page_2", Step::redraw_main_menu, "ws "},
    {"explanation_page_3", Step::redraw_main_menu, "ws  "},
    {"explanation_page_4", Step::redraw_main_menu, "ws   "},
    {"explanation_page_5", Step::redraw_main_menu, "ws    "},
    {"printer_ready_explanation", Step::redraw_main_menu, "wp"},
    {"printer_ready_explanation_mono", Step::redraw_main_menu, "wp", {}, 0},
    {"printer_setup", Step::redraw_main_menu, "p"},
    {"printer_setup_mono", Step::redraw_main_menu, "p", {}, 0},
    {"printer_setup_changed", Step::redraw_main_menu, "p28x9"},
    {"maintenance", Step::redraw_main_menu, "d", {kNames}},
    {"maintenance_mono", Step::redraw_main_menu, "d", {kNames}, 0},
    {"maintenance_delete", Step::redraw_main_menu, "dd", {kNames}},
    {"maintenance_add", Step::redraw_main_menu, "da", {kNames}},
    {"maintenance_edit_name", Step::redraw_main_menu, "de2<Enter>", {kNames}},
    {"maintenance_edit_birth_date", Step::redraw_main_menu, "de2<Enter>Ada King<Enter>", {kNames}},
    {"forecast_output", Step::redraw_main_menu, kToForecastOutput},
    {"forecast_output_mono", Step::redraw_main_menu, kToForecastOutput, {}, 0},
    {"forecast_printer_prompt", Step::redraw_main_menu, kToForecastOutput + "p"},
    {"forecast_report", Step::redraw_main_menu, kToForecastOutput + "s"},
    {"forecast_report_long_name", Step::redraw_main_menu,
     kForecast + kDate + kName62 + "<Enter>" + kBirth + "s"},
    {"compatibility_menu", Step::redraw_main_menu, "c"},
    {"compatibility_report_long_names", Step::redraw_main_menu,
     "c" + kDate + kName39a + "<Enter>" + kBirth + kName39b + "<Enter>" + kBirth + "s"},
    {"compatibility_menu_after_f10_in_the_list",
     Step::redraw_main_menu,
     "c" + kDate + "x<Enter><F10>",
     {kNames}},
    {"compatibility_output_after_f10_at_the_report", Step::redraw_main_menu,
     "c" + kDate + kPerson + kBirth + kPerson + kBirth + "s<F10>"},
};

class ScreenGolden : public ::testing::TestWithParam<ScreenCase> {
 protected:
  void SetUp() override {
    ::unsetenv("NO_COLOR");
    ::setenv("KV45_DISPLAY", std::to_string(GetParam().display).c_str(), 1);
  }
  void TearDown() override { ::unsetenv("KV45_DISPLAY"); }

  void run(const Start& start) {
    if (std::holds_alternative<FreshStart>(start)) return run_main_program(program);
    con.set_display_mode(detect_display_type());
    if (const Step* step = std::get_if<Step>(&start)) return run_steps(program, *step);
    run_steps(program, std::get<Step (*)(MainProgram&)>(start)(program));
  }

  test::TempDir dir;
  ScriptedHost host;
  Console con{host};
  PrintChannel printer{host};
  MainProgram program{con, printer};
};

TEST_P(ScreenGolden, MatchesItsCapture) {
  const ScreenCase& c = GetParam();
  for (const DataFile& f : c.files) dir.write(f.name, f.bytes);
  if (c.host_setup) c.host_setup(host);
  const auto screen = test::screen_after_keys(
      host, c.keys, [&] { test::run_switching(host, [&] { run(c.start); }); }, c.at);
  ASSERT_TRUE(screen) << "the program ended before it waited with every key used";
  EXPECT_TRUE(test::matches_golden(*screen, c.golden));
}

INSTANTIATE_TEST_SUITE_P(KV45, ScreenGolden, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.golden); });

}  // namespace
}  // namespace kv
