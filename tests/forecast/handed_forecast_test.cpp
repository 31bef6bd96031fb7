// KV45MOD2 started by KV45 of its own copy: it reads the forecast KV45 handed
// over, whatever FORECAST.DAT holds meanwhile, hands the output flag back,
// and gives up a printed heading it does not continue.

#include <gtest/gtest.h>

#include <string>

#include "core/handoff_files.h"
#include "forecast/forecast_report.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"
#include "ui/console.h"
#include "ui/print_channel.h"
#include "ui/program_handover.h"

namespace kv {
namespace {

using test::ProgramSwitched;
using test::ScriptedHost;
using test::TempDir;

// What KV45 hands KV45MOD2 for `record`, after printing a heading when the
// forecast goes to the printer.
std::string handed_by_main(ScriptedHost& host, const ForecastRecord& record) {
  Console con(host);
  PrintChannel printer(host);
  if (record.output_flag == 'P') {
    printer.line("DAILY FORECAST FOR ADA");
    printer.flush();
  }
  try {
    switch_to_program(con, printer, "KV45MOD2", Handoff{record, std::nullopt});
  } catch (const ProgramSwitched& s) {
    return s.state;
  }
  ADD_FAILURE() << "no switch";
  return {};
}

// KV45MOD2 on the handed state, up to its way back; what it hands KV45.
Handoff run_module(ScriptedHost& host, const std::string& state) {
  host.inherited = state;
  Console con(host);
  PrintChannel printer(host);
  take_over_handover(con, printer);
  host.type(" ");
  try {
    forecast_report(con, printer);
  } catch (const ProgramSwitched& s) {
    EXPECT_EQ(s.program, "KV45");
    ScriptedHost next;
    next.inherited = s.state;
    Console main_con(next);
    return handed_off(main_con);
  }
  ADD_FAILURE() << "no way back";
  return {};
}

TEST(HandedForecast, TheReportReadsWhatItsOwnCopyHandedOver) {
  // What the other copy left in FORECAST.DAT by the time the module reads it.
  const std::string files[] = {"    ", "PABC", "SDLH", std::string(4, '\0')};
  for (const std::string& file : files) {
    TempDir dir;
    ScriptedHost host;
    const std::string state = handed_by_main(host, {'P', "CLH"});
    dir.write(kForecastFile, file);
    const Handoff back = run_module(host, state);
    EXPECT_EQ(back.forecast, (ForecastRecord{'P', "CLH"})) << "the return marker";
    EXPECT_EQ(host.printer_jobs, 1) << "the heading and the reading are one job";
    EXPECT_NE(host.printed[1].find("DAILY FORECAST FOR ADA"), std::string::npos);
    EXPECT_GT(host.printed[1].size(), std::string("DAILY FORECAST FOR ADA\r\n").size());
    EXPECT_EQ(dir.read(kForecastFile), file) << "the module does not write the file";
  }
}

TEST(HandedForecast, AHeadingTheModuleDoesNotContinueIsGivenUp) {
  TempDir dir;
  ScriptedHost host;
  const std::string state = handed_by_main(host, {'P', "ZZZ"});  // no such reading
  run_module(host, state);
  EXPECT_EQ(host.printer_jobs, 0) << "never ended as a job";
  EXPECT_GE(host.printer_give_ups, 1);
}

}  // namespace
}  // namespace kv
