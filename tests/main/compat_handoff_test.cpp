#include "main/compat_handoff.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "core/handoff_files.h"
#include "main/main_menu.h"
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
using test::text_at;

// Menu key C, then the hand-off; returns the switch it asked for.
ProgramSwitched press_c(MainProgram& program, ScriptedHost& host) {
  host.type("c");
  EXPECT_EQ(redraw_main_menu(program), Step::compatibility);
  try {
    compat_handoff(program);
  } catch (const ProgramSwitched& s) {
    return s;
  }
  ADD_FAILURE() << "no program switch";
  return {};
}

TEST(CompatHandoff, ArmsTheTokenShowsTheBoxAndStartsTheModule) {
  struct Case {
    const char* display;
    bool file_exists;
    std::string before, after;  // COMPAT.DAT
    uint8_t box_fg;
  };
  const Case cases[] = {
      {"4", false, "", "1", 14},
      {"4", true, " ", "1", 14},
      {"0", true, std::string("\0 kept\xff", 7), std::string("1 kept\xff", 7), 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    ::setenv("KV45_DISPLAY", c.display, 1);
    TempDir dir;
    if (c.file_exists) dir.write(kCompatFile, c.before);
    ScriptedHost host;
    Console con(host);
    con.set_display_mode(DisplayMode(c.display[0] - '0'));
    PrintChannel printer(host);
    MainProgram program(con, printer);
    const ProgramSwitched s = press_c(program, host);
    ::unsetenv("KV45_DISPLAY");
    EXPECT_EQ(s.program, "KV45MOD3");
    EXPECT_EQ(dir.read(kCompatFile), c.after);
    EXPECT_EQ(host.bells, 0);
    EXPECT_EQ(con.cell(11, 24), (Cell{213, c.box_fg, 0}));
    EXPECT_EQ(con.cell(15, 55), (Cell{190, c.box_fg, 0}));
    EXPECT_EQ(con.cell(16, 26).fg, 8);  // the shadow
    EXPECT_EQ(text_at(con, 13, 35, 11), "Please Wait");
    EXPECT_EQ(con.cell(13, 35), (Cell{'P', 7, 0, true}));
    // The module starts on this screen.
    host.inherited = s.state;
    Console next(host);
    PrintChannel next_printer(host);
    ASSERT_TRUE(take_over_handover(next, next_printer));
    EXPECT_EQ(next.image(), con.image());
  }
}

// A host on which the program switch fails as exec does for a missing file.
class NoSiblingHost : public ScriptedHost {
 public:
  void switch_program(const std::string&, std::string_view) override { errno = ENOENT; }
};

// The module that cannot be started is named on the menu's row 24, and
// COMPAT.DAT is left as it was before the attempt.
TEST(CompatHandoff, MissingModuleIsReportedAndLeavesCompatDatAsItWas) {
  struct Case {
    const char* name;
    std::optional<std::string> before;  // nothing: no file
  };
  const Case cases[] = {
      {"no file", std::nullopt},
      {"empty file", ""},
      {"a used token and bytes after it", std::string(" tail")},
      {"an armed token", std::string("1")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    if (c.before) dir.write(kCompatFile, *c.before);
    NoSiblingHost host;
    Console con(host);
    PrintChannel printer(host);
    MainProgram program(con, printer);
    EXPECT_EQ(compat_handoff(program), Step::redraw_main_menu);
    EXPECT_EQ(program.menu_notice, "KV45MOD3 cannot be started: No such file or directory");
    EXPECT_EQ(dir.exists(kCompatFile), c.before.has_value());
    EXPECT_EQ(dir.read(kCompatFile), c.before.value_or(""));
  }
}

}  // namespace
}  // namespace kv
