#include "modules/module_program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "core/handoff_files.h"
#include "core/record_file.h"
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
using test::text_at;

// What the modules read at their start, each from a file that may be unusable.
void read_the_forecast(Console&, PrintChannel&) {
  (void)read_forecast_record();
}
void use_the_compat_token(Console& con, PrintChannel&) {
  check_started_by_main(con);
}
void read_a_name(Console&, PrintChannel&) {
  RecordFile names("NAMES.DAT", 128);
  (void)names.read(1);
}

void make_directory(const char* name) {
  ::mkdir(name, 0755);
}
void make_fifo(const char* name) {
  ::mkfifo(name, 0644);
}
void make_dangling_link(const char* name) {
  ::symlink("no-such-folder/file", name);
}

const std::string kForecast = "PHHH" + std::string(124, '\0');

TEST(ModuleDataFileFault, OneLineOnRow24AKeyThenTheWayBackToKV45) {
  struct Case {
    const char* file;
    void (*spoil)(const char*);
    ModuleBody body;
    WayBack way;
    std::string fault;  // what the line says about the file
    int box_left;
    std::string forecast_after;
    std::string key;
  };
  const Case cases[] = {
      {"FORECAST.DAT", make_directory, read_the_forecast, WayBack::forecast_report,
       "FORECAST.DAT cannot be opened: it is a directory", 25, "", " "},
      {"COMPAT.DAT", make_fifo, use_the_compat_token, WayBack::compat_finish,
       "COMPAT.DAT cannot be opened: it is not a regular file", 24, "S" + kForecast.substr(1),
       "\r"},
      {"NAMES.DAT", make_dangling_link, read_a_name, WayBack::compat_finish,
       "NAMES.DAT cannot be opened: its link or folder is missing", 24, "S" + kForecast.substr(1),
       key::f10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TempDir dir;
    if (c.way != WayBack::forecast_report) dir.write(kForecastFile, kForecast);
    c.spoil(c.file);
    ScriptedHost host;
    Console con(host);
    con.arm_f10();  // armed in the comparison's dialog; here it is any key
    PrintChannel printer(host);
    con.set_scroll_region(1, 24);  // as the forecast heading leaves it
    printer.text("HEADING");       // a page that KV45 began
    printer.flush();
    host.press(c.key);
    ProgramSwitched s;
    try {
      run_module_body(con, printer, c.body, c.way);
      FAIL() << "returned";
    } catch (const ProgramSwitched& switched) {
      s = switched;
    }
    // While the module waited: the line, white on black, the screen unscrolled.
    std::string line = " " + c.fault + " - PRESS ANY KEY ";
    line.resize(80, ' ');  // a long fault is cut at the screen's edge
    std::string shown;
    for (const Cell& cell : host.waited.cells[23]) shown += char(cell.ch);
    EXPECT_EQ(shown, line);
    EXPECT_EQ(host.waited.cells[23][1], (Cell{uint8_t(c.file[0]), 15, 0, false}));
    EXPECT_EQ(host.scrolls, 0);
    EXPECT_EQ(host.pending_inputs(), 0u);
    // Then the module's way back: its "Please Wait" box and KV45.
    EXPECT_EQ(s.program, "KV45");
    EXPECT_EQ(con.cell(11, c.box_left).ch, 213);
    EXPECT_EQ(text_at(con, 13, 35, 11), "Please Wait");
    if (c.way != WayBack::forecast_report) {
      EXPECT_EQ(dir.read(kForecastFile), c.forecast_after);
    }
    // The page begun is given up, never printed as if it were whole.
    EXPECT_EQ(host.printer_jobs, 0);
    EXPECT_GE(host.printer_give_ups, 1);
  }
}

// KV45MOD3's way back writes FORECAST.DAT. When that fails, the fault is
// shown until a key (once: not again when the module has just shown it) and
// KV45 is started all the same.
TEST(ModuleDataFileFault, AFaultOnTheWayBackStillStartsKV45) {
  struct Case {
    const char* name;
    ModuleBody body;
    int keys;  // the fault lines waited at
  };
  const Case cases[] = {
      {"after the comparison",
       [](Console& con, PrintChannel& printer) {
         return_to_main_program(con, printer, WayBack::compat_finish);
       },
       1},
      {"after the module showed the same fault", read_the_forecast, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    make_directory(kForecastFile);
    ScriptedHost host;
    Console con(host);
    PrintChannel printer(host);
    int lines_waited_at = 0;
    host.on_idle = [&] {
      ASSERT_EQ(text_at(con, 24, 2, 12), "FORECAST.DAT");
      ++lines_waited_at;
      host.type(" ");
    };
    EXPECT_THROW(run_module_body(con, printer, c.body, WayBack::compat_finish), ProgramSwitched);
    host.on_idle = nullptr;
    EXPECT_EQ(lines_waited_at, c.keys);
    EXPECT_EQ(text_at(con, 13, 35, 11), "Please Wait");
  }
}

TEST(ModuleDataFileFault, ABodyWithoutFaultRunsAsItIs) {
  TempDir dir;
  dir.write(kCompatFile, " ");
  ScriptedHost host;
  Console con(host);
  PrintChannel printer(host);
  EXPECT_THROW(run_module_body(con, printer, use_the_compat_token, WayBack::compat_finish),
               StartRefused);
  EXPECT_EQ(test::row(con, 1), "This is not the main program file!");
}

}  // namespace
}  // namespace kv
