/*
 * Checks both ends of a module's run: the guard that can refuse its start, and the way back that
 * draws a box and switches to KV45. The guard goes by COMPAT.DAT or FORECAST.DAT and throws
 * StartRefused after putting a message on the screen. The way back ends in ProgramSwitched, whose
 * state a second console then takes over. The tests prepare the data files, make one of these
 * calls and look at the files and the screen it leaves.
 */
#include "modules/module_guard.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "core/handoff_files.h"
#include "modules/return_to_main.h"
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

// Follows four leading bytes to make up a record of 128.
const std::string kZeros124(124, '\0');

class ModuleGuardTest : public ::testing::Test {
 protected:
  bool refused(const std::function<void()>& guard) {
    try {
      guard();
      return false;
    } catch (const StartRefused&) {
      return true;
    }
  }
  void expect_guard_message_on_screen() {
    EXPECT_EQ(test::row(con, 1), "This is not the main program file!");
    EXPECT_EQ(test::row(con, 2), "Type KV or KV45 to run Kestravia...");
    EXPECT_EQ(con.cell(1, 1), (Cell{'T', 7, 0, false}));
    EXPECT_EQ(con.row(), 3);
    EXPECT_EQ(con.col(), 1);
  }

  TempDir dir;
  ScriptedHost host;
  Console con{host};
};

TEST_F(ModuleGuardTest, CompatibilityTokenIsUsedOnce) {
  struct Case {
    const char* name;
    bool file_exists;
    std::string token;  // COMPAT.DAT's bytes
    bool refused;
  };
  // Of these only the space refuses. A missing or empty file and a zero byte pass just like the
  // armed 1, but the check leaves a space behind each time, so the next one fails.
  const Case cases[] = {
      {"missing file", false, "", false}, {"empty file", true, "", false},
      {"armed", true, "1", false},        {"zero byte", true, std::string(1, '\0'), false},
      {"used up", true, " ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A folder for each row, so that the space written by the row before is not found.
    TempDir fresh;
    if (c.file_exists) fresh.write(kCompatFile, c.token);
    EXPECT_EQ(refused([&] { check_started_by_main(con); }), c.refused);
    EXPECT_EQ(fresh.read(kCompatFile), " ");
    if (c.refused) expect_guard_message_on_screen();
    // A second start by hand is refused.
    EXPECT_TRUE(refused([&] { check_started_by_main(con); }));
  }
}

TEST_F(ModuleGuardTest, ForecastCodeOfThreeSpacesRefuses) {
  struct Case {
    std::string record;  // FORECAST.DAT's bytes
    bool refused;
  };
  // The three bytes after the first decide: S or a space in front of three spaces is refused
  // alike. SXYZ passes although its record is cut short.
  const Case cases[] = {
      {"S   " + kZeros124, true},
      {"    " + kZeros124, true},
      {"", false},  // no record 1: three zero bytes pass
      {"SHHH" + kZeros124, false},
      {"Phhh" + kZeros124, false},
      {"SXYZ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record.substr(0, 4));
    dir.write(kForecastFile, c.record);
    EXPECT_EQ(refused([&] { check_started_by_main(con, read_forecast_record()); }), c.refused);
    EXPECT_EQ(dir.read(kForecastFile), c.record);  // the guard never writes it
    if (c.refused) expect_guard_message_on_screen();
  }
}

// Runs the way back and returns the switch it asked for.
ProgramSwitched way_back(Console& con, PrintChannel& printer, WayBack way) {
  try {
    return_to_main_program(con, printer, way);
  } catch (const ProgramSwitched& s) {
    return s;
  }
  // ADD_FAILURE and not FAIL, which returns without a value and so compiles only in a void
  // function.
  ADD_FAILURE() << "no program switch";
  return {};
}

TEST_F(ModuleGuardTest, WaysBackDrawTheirBoxAndStartKV45) {
  struct Case {
    WayBack way;
    int box_left;
    Cell border;
    std::string forecast_after;  // FORECAST.DAT after the way back
  };
  // A 128-byte record with six more bytes behind it. The comparison's ways back change the first
  // byte from P to S and must keep the rest, "beyond" included.
  const std::string before = "PLLL" + std::string(124, 'x') + "beyond";
  const Case cases[] = {
      {WayBack::forecast_report, 25, {213, 14, 0, false}, before},
      {WayBack::compat_finish, 24, {213, 7, 0, false}, "SLLL" + before.substr(4)},
      {WayBack::compat_abandon, 24, {213, 7, 0, false}, "SLLL" + before.substr(4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box_left);
    dir.write(kForecastFile, before);
    // Fills the screen with 15 on 1, so that untouched cells differ from panel rows blanked in 14
    // on 1.
    con.set_colours({15, 1});
    con.clear();
    PrintChannel printer(host);
    printer.set_port(2);
    const ProgramSwitched s = way_back(con, printer, c.way);
    EXPECT_EQ(s.program, "KV45");
    EXPECT_EQ(dir.read(kForecastFile), c.forecast_after);
    EXPECT_EQ(con.cell(11, c.box_left), c.border);
    EXPECT_EQ(con.cell(11, 55).ch, 184);
    EXPECT_EQ(test::text_at(con, 13, 35, 11), "Please Wait");
    EXPECT_EQ(con.cell(13, 35), (Cell{'P', 7, 0, true}));
    EXPECT_EQ(con.cell(16, c.box_left + 2).fg, 8);  // the shadow
    // The abandoned comparison blanks its panel rows first, in 14 on 1.
    const Cell panel = con.cell(20, 12);
    if (c.way == WayBack::compat_abandon)
      EXPECT_EQ(panel, (Cell{' ', 14, 1, false}));
    else
      EXPECT_EQ(panel, (Cell{' ', 15, 1, false}));
    // The next program continues on this screen and printer port.
    Console next(host);
    PrintChannel next_printer(host);
    // Stands in for the real switch: the state caught with the exception goes to the next start.
    host.inherited = s.state;
    ASSERT_TRUE(take_over_handover(next, next_printer));
    EXPECT_EQ(next.image(), con.image());
    EXPECT_EQ(next.fg(), 23);
    EXPECT_EQ(next_printer.port(), 2);
  }
}

// A host on which the program switch fails as exec does for a missing file.
class NoSiblingHost : public ScriptedHost {
 public:
  // Returns with errno set where ScriptedHost throws. The way back must take any return as a
  // failure, and the reason it reports is the system's text for ENOENT.
  void switch_program(const std::string&, std::string_view) override { errno = ENOENT; }
};

TEST(ModuleWayBack, MissingMainProgramIsReported) {
  TempDir dir;
  NoSiblingHost host;
  Console con(host);
  PrintChannel printer(host);
  try {
    return_to_main_program(con, printer, WayBack::forecast_report);
    FAIL() << "returned";
  } catch (const ProgramSwitchFailed& f) {
    EXPECT_EQ(f.program, "KV45");
    EXPECT_EQ(f.reason, "No such file or directory");
  }
}

}  // namespace
}  // namespace kv
