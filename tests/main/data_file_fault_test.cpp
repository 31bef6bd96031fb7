#include "main/data_file_fault.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "core/name_database.h"
#include "main/main_loop.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"
#include "ui/console.h"
#include "ui/printer.h"

namespace kv {
namespace {

using test::ScriptedHost;
using test::TempDir;
using test::text_at;

struct Fault {
  const char* name;
  std::function<void(const char* file)> make;
  const char* message;  // what the one line says after the file's name
};

const Fault kFaults[] = {
    {"directory", [](const char* f) { ::mkdir(f, 0755); }, "cannot be opened: it is a directory"},
    {"fifo", [](const char* f) { ::mkfifo(f, 0644); },
     "cannot be opened: it is not a regular file"},
    {"dangling link", [](const char* f) { ::symlink("no/such/place", f); },
     "cannot be opened: its link or folder is missing"},
};

TEST(DataFileFault, EachFaultIsNamedInPlainWords) {
  for (const Fault& fault : kFaults) {
    TempDir dir;
    fault.make(kNamesFile);
    try {
      read_name_record(1);
      ADD_FAILURE() << fault.name << ": no fault reported";
    } catch (const DataFileError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("NAMES.DAT ") + fault.message) << fault.name;
    }
  }
}

TEST(DataFileFault, AFailedWriteLeavesTheFileAsItWas) {
  TempDir dir;
  dir.write(kNamesFile, std::string(128, 'a'));
  ::chmod(kNamesFile, 0444);
  if (::access(kNamesFile, W_OK) == 0) GTEST_SKIP() << "running as root: every file is writable";
  NameRecord r;
  r.name = "NEW";
  r.birth_date = "01011990";
  EXPECT_THROW(write_name_record(3, r), DataFileError);
  EXPECT_EQ(dir.read(kNamesFile), std::string(128, 'a'));
}

// The picker meets the fault: the line on row 24, a key, the menu, and the
// session goes on to the next request.
TEST(DataFileFault, TheSessionGoesOn) {
  for (const Fault& fault : kFaults) {
    TempDir dir;
    dir.write("FORECAST.DAT", "S");
    fault.make(kNamesFile);
    ScriptedHost host;
    Console con{host};
    Printer printer{host};
    MainProgram program{con, printer};
    host.type("b06091995x\r");
    host.type("z");  // the key after the fault line
    host.type("x");  // the menu's exit
    run_main_program(program);
    EXPECT_EQ(host.pending_inputs(), 0u) << fault.name;
    EXPECT_FALSE(program.person_from_database) << fault.name;
  }
}

TEST(DataFileFault, TheLineIsOnRow24UntilAKey) {
  TempDir dir;
  ScriptedHost host;
  Console con{host};
  Printer printer{host};
  MainProgram program{con, printer};
  program.person_from_database = true;
  host.type("z");
  const Step next = show_data_file_fault(
      program, DataFileError("NAMES.DAT", "cannot be read: it is a directory"));
  EXPECT_EQ(next, Step::redraw_main_menu);
  EXPECT_FALSE(program.person_from_database);
  const std::string line = " NAMES.DAT cannot be read: it is a directory - PRESS ANY KEY ";
  EXPECT_EQ(text_at(con, 24, 1, int(line.size())), line);
  EXPECT_EQ(host.waited.cells[23][1].ch, 'N');
  EXPECT_EQ(host.pending_inputs(), 0u);
}

}  // namespace
}  // namespace kv
