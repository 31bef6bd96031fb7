/*
 * Feeds typed keys to the name list's maintenance screen and then compares the data file, the
 * drawn cells and the cursor with what they should be. Keys are queued on the scripted host first,
 * then the screen is run. A run ends in one of two ways: a key leaves the screen and a step is
 * returned, or the keys run out and ScriptEnded is thrown, which leaves the console as it stands
 * while the screen waits. mkdir and chmod name the file without a path, so the tests need the
 * temporary directory to be the working directory.
 */
#include "main/name_database_maintenance.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/screen_renderer.h"
#include "support/child_process.h"
#include "support/name_records.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"
#include "ui/console.h"
#include "ui/print_channel.h"

namespace kv {
namespace {

using test::name_record;
using test::row;
using test::run_in_child;
using test::ScriptedHost;
using test::TempDir;
using test::text_at;

const std::string kBlank = name_record("", "");

// The order of the members matters: console and print channel are built on the host, and the
// program on both of them.
class MaintenanceTest : public ::testing::Test {
 protected:
  // Runs the screen on `keys`, then ESC.
  void run(const std::string& keys) {
    // An open question uses up one ESC and the key loop another, so keys that stop inside a
    // question need their own ESC before this one.
    host.type(keys + "\x1b");
    EXPECT_EQ(name_database_maintenance(program), Step::redraw_main_menu);
  }
  // Runs the screen on `keys` and stops where it waits for more.
  void run_until_waiting(const std::string& keys) {
    host.type(keys);
    EXPECT_THROW(name_database_maintenance(program), test::ScriptEnded);
  }

  TempDir dir;
  ScriptedHost host;
  Console con{host};
  PrintChannel printer{host};
  MainProgram program{con, printer};
};

// The last argument differs per record, so a test can tell that bytes outside the name and date
// were kept and that no record moved. A record takes 128 bytes: substr(128) is entries 2 and 3,
// substr(256) entry 3 alone.
const std::string kThree = name_record("Ada Lovelace", "12101815", 'x') +
                           name_record("Alan Turing", "06231912", 'y') +
                           name_record("Emmy Noether", "03231882", 'z');

TEST_F(MaintenanceTest, ChangesWriteOnlyTheirOwnFields) {
  struct Case {
    const char* what;
    std::string keys;
    std::string after;
  };
  const std::string long_name = "Grace Brewster Murray Hopper..";  // 30 characters
  // Entry numbers may be fractions and are rounded, ties to the even neighbour: 1.5 and 2.5 both
  // mean entry 2, 34.4 means 34, 34.6 means 35 and is refused, and -0.4 means 0 and gives up. A
  // record is written once both answers are in, so ESC at the date drops the name already entered.
  // Adding entry 34 after three records leaves 30 empty ones, 4 to 33, in between.
  const Case cases[] = {
      {"add replaces an entry in use and cuts the name to 23",
       "a2\r" + long_name + "\r  12091906  \r",
       name_record("Ada Lovelace", "12101815", 'x') +
           name_record("Grace Brewster Murray H", "12091906", 'y') +
           name_record("Emmy Noether", "03231882", 'z')},
      {"edit in lower case, the date as typed", "e1\rAugusta\r07-04-1776xyz\r",
       name_record("Augusta", "07-04-1776", 'x') + kThree.substr(128)},
      {"delete blanks both fields and keeps the rest", "d3\r",
       kThree.substr(0, 256) + name_record("", "", 'z')},
      {"add beyond the end fills the records between with empty entries", "A6\rZed\r01011990\r",
       kThree + kBlank + kBlank + name_record("Zed", "01011990")},
      {"an empty name and date leave the entry empty", "a1\r\r\r",
       name_record("", "", 'x') + kThree.substr(128)},
      {"answers outside 1 to 34 are asked again; 34.4 rounds to 34",
       "a35\r-2\r1e30\r34.4\rLast\r12251990\r",
       kThree + std::string(30 * 128, ' ') + name_record("Last", "12251990")},
      {"delete asks again for -1, 35, 34.6 and 1e30; 2.5 rounds to 2",
       "d-1\r35\r34.6\r1e30\r+2.5\r",
       kThree.substr(0, 128) + name_record("", "", 'y') + kThree.substr(256)},
      {"a fraction rounds to the even neighbour", "e1.5\rTwo\r02021990\r",
       kThree.substr(0, 128) + name_record("Two", "02021990", 'y') + kThree.substr(256)},
      {"0, -0.4, text and an empty answer give up", "d0\rd-0.4\ra-0.4\reabc\ra\rd\r", kThree},
      {"ESC at any question gives up",
       "a1\rNew\x1b"
       "e1\rNew\r\x1b"
       "a\x1b"
       "d\x1b",
       kThree},
      {"other keys are ignored", "xq1 \t", kThree},
  };
  for (const Case& c : cases) {
    dir.write("NAMES.DAT", kThree);
    run(c.keys);
    EXPECT_EQ(dir.read("NAMES.DAT"), c.after) << c.what;
    // Keys left over would mean that the screen asked fewer questions than the case expects, which
    // the file alone need not show.
    EXPECT_EQ(host.pending_inputs(), 0u) << c.what;
  }
}

// The list screen is not inside the menu's frame: an armed F10 brings the
// whole menu back, at the key loop and in the middle of a question alike.
TEST_F(MaintenanceTest, ArmedF10RedrawsTheWholeMenu) {
  // Armed once for both rounds, so the second also shows that F10 stays armed after it has been
  // used.
  con.arm_f10();
  for (const std::string keys : {"", "a1\rNew"}) {
    dir.write("NAMES.DAT", kThree);
    host.type(keys);
    host.press(key::f10);
    EXPECT_EQ(name_database_maintenance(program), Step::redraw_main_menu) << keys;
    EXPECT_EQ(dir.read("NAMES.DAT"), kThree) << keys;
  }
}

struct Look {
  int display;
  Pair question, entry;
};
const Look kLooks[] = {{4, {14, 1}, {15, 1}}, {0, {7, 0}, {15, 0}}};

TEST_F(MaintenanceTest, QuestionsOnRow23) {
  struct Case {
    std::string keys;
    std::string row23;
    int cursor_col;
  };
  // The cursor waits two columns after the question's last character: the Add question ends in
  // column 32 and the cursor stands in 34. In the last case the 43 digits begin in column 38 and
  // end exactly in column 80.
  const Case cases[] = {
      {"a", " Which Entry do you want to Add?    IMPORTANT: Use the lowest number blank line", 34},
      {"e", " Which Entry do you want to Edit?", 35},
      {"d", "  Which Entry do you want to Delete?                Enter ZERO to ABORT Delete!", 38},
      {"e7\r", " INPUT FULL NAME?", 19},
      {"e7\rBo\r", " BIRTHDATE?          Input Date as: MMDDYYYY (no spaces)", 13},
      // Asked again at the same place, the earlier answer blanked.
      {"a35\r", " Which Entry do you want to Add?    IMPORTANT: Use the lowest number blank line",
       34},
      // The question covers the earlier answer, also one that ran on to column 80.
      {"d99\r", "  Which Entry do you want to Delete?                Enter ZERO to ABORT Delete!",
       38},
      {"d" + std::string(43, '9') + "\r",
       "  Which Entry do you want to Delete?                Enter ZERO to ABORT Delete!", 38},
  };
  for (const Look& look : kLooks)
    for (const Case& c : cases) {
      con.set_display_mode(DisplayMode(look.display));
      run_until_waiting(c.keys);
      EXPECT_EQ(row(con, 23), c.row23) << c.keys;
      EXPECT_EQ(host.waited.cursor_row, 23) << c.keys;
      EXPECT_EQ(host.waited.cursor_col, c.cursor_col) << c.keys;
      EXPECT_TRUE(host.waited.cursor_visible) << c.keys;
      for (int col : {1, 2, 40, 80}) {
        EXPECT_EQ(con.cell(23, col).fg, look.question.fg) << c.keys << " " << col;
        EXPECT_EQ(con.cell(23, col).bg, look.question.bg) << c.keys << " " << col;
      }
      EXPECT_EQ(row(con, 24), "") << c.keys;
    }
}

TEST_F(MaintenanceTest, ListAndCommandLineRedrawnAfterEachChange) {
  for (const Look& look : kLooks) {
    dir.write("NAMES.DAT", kThree);
    con.set_display_mode(DisplayMode(look.display));
    // The list has two columns of 17 entries in rows 5 to 21, so entry 18 shares row 5 with entry
    // 1. An entry is 34 wide: a date of 10, a blank and a name of 23, which puts entry 18's name
    // at column 46 + 11 = 57.
    run_until_waiting("a18\rKurt Goedel\r04281906\rd1\r");
    EXPECT_EQ(text_at(con, 5, 1, 44), "\xBA  1." + std::string(36, ' ') + "18.");
    EXPECT_EQ(text_at(con, 5, 46, 34), "04-28-1906 Kurt Goedel            ");
    EXPECT_EQ(con.cell(5, 57).fg, look.entry.fg);
    EXPECT_EQ(con.cell(5, 57).bg, look.entry.bg);
    EXPECT_EQ(text_at(con, 6, 7, 34), "06-23-1912 Alan Turing            ");
    // Entry 1 deleted: neither date nor hyphens nor name.
    EXPECT_EQ(text_at(con, 5, 7, 34), std::string(34, ' '));
    EXPECT_EQ(row(con, 23),
              "  (ESC)ape = Main Menu   (A)dd an Entry   (D)elete an Entry   (E)dit an Entry");
    EXPECT_EQ(con.cell(23, 4).fg, 15);
    EXPECT_EQ(con.cell(23, 27).fg, 15);
    EXPECT_EQ(con.cell(23, 3).fg, look.display > 1 ? 0 : 7);
    EXPECT_FALSE(host.waited.cursor_visible);
    // Records 4 to 17 were written as empty entries: the list shows them blank.
    EXPECT_EQ(text_at(con, 21, 1, 80),
              "\xBA 17." + std::string(36, ' ') + "34." + std::string(35, ' ') + "\xBA");
  }
}

// A name holding control bytes and an escape sequence is stored as typed and
// drawn as code page 437 glyphs: no control byte reaches the terminal.
TEST_F(MaintenanceTest, ControlBytesInANameNeverReachTheTerminal) {
  // The 17 bytes are within the 23 a name may hold. The console's cells keep them unchanged and
  // the renderer replaces them, so the cells and the frame are checked apart.
  const std::string name = "\x1b]0;pwned\x07\x1b[2J\x01\x08\x0d";
  dir.write("NAMES.DAT", name_record(name, "01011990"));
  run_until_waiting("");
  EXPECT_EQ(text_at(con, 5, 18, int(name.size())), name);
  const std::string out = ScreenRenderer().frame(con.image());
  for (const char bad : {'\x07', '\x01', '\x08'}) EXPECT_EQ(out.find(bad), std::string::npos);
  EXPECT_EQ(out.find("\x1b]"), std::string::npos);
  EXPECT_EQ(out.find("pwned\x07"), std::string::npos);
}

std::string failure_line(const Console& con) {
  return row(con, 24);
}

TEST_F(MaintenanceTest, NamesFileReplacedByADirectory) {
  // A directory of that name makes the open fail for root too, whom permission bits would not
  // stop.
  ASSERT_EQ(::mkdir("NAMES.DAT", 0755), 0);
  run_until_waiting("a1\rNew\r01011990\r");
  EXPECT_EQ(failure_line(con),
            " NAMES.DAT cannot be opened: it is a directory - nothing was changed");
  EXPECT_EQ(con.cell(24, 1).fg, 15);
  EXPECT_EQ(con.cell(24, 1).bg, 0);
  // Still on the maintenance screen, with its command line.
  EXPECT_EQ(text_at(con, 23, 3, 20), "(ESC)ape = Main Menu");
  EXPECT_EQ(text_at(con, 3, 24, 33), "NAME DATABASE MAINTENANCE PROGRAM");
}

TEST_F(MaintenanceTest, FailedWriteLeavesTheFileAsItWasAndTheUserOnTheScreen) {
  dir.write("NAMES.DAT", kThree);
  ASSERT_EQ(::chmod("NAMES.DAT", 0444), 0);
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  // Root may write a file whatever its mode, so the screen runs in a child as an ordinary user.
  // What the child does to the console stays in the child, and what it saw comes back as a string.
  // Both the add and the delete fail, and entry 2 is still listed as before.
  const std::string seen = run_in_child(
      [&] {
        host.type("a2\rNew\r01011990\rd1\r");
        try {
          name_database_maintenance(program);
        } catch (const test::ScriptEnded&) {
        }
        return row(con, 24) + "|" + text_at(con, 6, 18, 11) + "|" + text_at(con, 23, 3, 20);
      },
      test::ChildUser::ordinary);
  EXPECT_EQ(seen,
            " NAMES.DAT cannot be written: permission denied - nothing was changed|Alan "
            "Turing|(ESC)ape = Main Menu");
  EXPECT_EQ(dir.read("NAMES.DAT"), kThree);
}

}  // namespace
}  // namespace kv
