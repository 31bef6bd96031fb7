/*
 * Presses menu keys and follows them through to their effects: the check mark in its column, the
 * first byte of the settings file and the bytes the next printout sends to its port. Marks and
 * files are looked at after the menu has ended, since the console keeps its last picture. The
 * faults depend on permission bits, so they are run in a child without root's rights, which
 * reports by string. File names without a path rely on the temporary directory being the working
 * directory.
 */
#include "main/printer_setup_menu.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "main/main_menu.h"
#include "printouts/printout_start.h"
#include "support/child_process.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"
#include "ui/console.h"
#include "ui/print_channel.h"

namespace kv {
namespace {

using test::row;
using test::run_in_child;
using test::ScriptedHost;
using test::TempDir;
using test::text_at;

// The check mark of code page 437. As a char it is negative where char is signed, so marked_rows
// casts it before comparing it with a cell.
constexpr char kMark = '\xFB';
constexpr int kPortCol = 23, kStyleCol = 38;

// The rows of a column that hold a check mark.
std::string marked_rows(const Console& con, int col) {
  // All marked rows are listed, so a mark that was not erased shows up as "13 15 " instead of "15
  // ". Ports use rows 13 to 16, styles 13 to 17.
  std::string rows;
  for (int r = 13; r <= 17; ++r)
    if (con.cell(r, col).ch == uint8_t(kMark)) rows += std::to_string(r) + " ";
  return rows;
}

// Record 1 of a settings file: the code, then bytes that must be kept.
std::string setting(char code) {
  return code + std::string(127, '#');
}

class PrinterSetupTest : public ::testing::Test {
 protected:
  // The menu on `keys`, then ESC.
  void run(const std::string& keys) {
    for (char c : keys) host.type(std::string(1, c));
    host.press(key::esc);
    EXPECT_EQ(printer_setup_menu(program), Step::abandon_to_main_menu);
  }
  // What the next printout sends before its text, and to which port.
  std::string next_printout_start() {
    // finish() comes before host.printed is read, so that the channel holds nothing back. printed
    // gathers across runs and has to be cleared before a new case.
    start_printout_page(printer);
    printer.finish();
    std::string sent;
    for (const auto& [port, bytes] : host.printed) sent += std::to_string(port) + ":" + bytes;
    return sent;
  }

  TempDir dir;
  ScriptedHost host;
  Console con{host};
  PrintChannel printer{host};
  MainProgram program{con, printer};
};

TEST_F(PrinterSetupTest, MenuInBothDisplayModes) {
  struct Look {
    int display;
    Pair title, heading, item, mark;
  };
  for (const Look& look :
       {Look{4, {15, 2}, {15, 1}, {14, 1}, {10, 1}}, Look{0, {15, 0}, {15, 0}, {7, 0}, {7, 0}}}) {
    con.set_display_mode(DisplayMode(look.display));
    run("");
    auto expect_colours = [&](int r, int c, Pair p) {
      EXPECT_EQ(con.cell(r, c).fg, p.fg) << r << "," << c;
      EXPECT_EQ(con.cell(r, c).bg, p.bg) << r << "," << c;
    };
    EXPECT_EQ(text_at(con, 7, 24, 32), "\xC9" + std::string(30, '\xCD') + "\xBB");
    EXPECT_EQ(text_at(con, 8, 24, 32), "\xBA  *** PRINTER SETUP MENU ***  \xBA");
    expect_colours(7, 24, look.title);
    expect_colours(8, 26, look.title);
    const std::string rows[] = {
        "",
        "PRINTER PORT       PRINT STYLE",
        "------------    -----------------",
        "\xFB 1. LPT1:     \xFB 4. Lasers/Single Sheet",
        "  2. LPT2:       5. Near Letter Quality",
        "  3. LPT3:       6. Compressed",
        "  8. Default     7. Compressed Bold",
        "                 9. Default/Most Printers",
        "",
        "Change any item by pressing the corresponding number!",
        "",
        "Press <ESC> when finished.",
    };
    for (int r = 10; r <= 21; ++r) {
      const int first = r == 19 ? 15 : r == 21 ? 28 : r <= 12 ? 24 : 23;
      std::string expected = rows[r - 10];
      // The comparison ends at column 62 in all rows. The text of row 19 has 53 characters from
      // column 15 on and is cut to 48 here; row 17 loses its last letter, in column 63.
      expected.resize(std::size_t(63 - first), ' ');
      EXPECT_EQ(text_at(con, r, first, 63 - first), expected) << r;
      EXPECT_EQ(text_at(con, r, 15, first - 15), std::string(std::size_t(first - 15), ' ')) << r;
    }
    struct Place {
      int row, col;
    };
    // The item numbers and the blank cells around the text have the heading's colours: column 25
    // of row 13 is the 1 of "1. LPT1:".
    for (Place p : {Place{10, 15},
                    {10, 62},
                    {18, 15},
                    {20, 40},
                    {21, 62},
                    {11, 24},
                    {12, 40},
                    {13, 25},
                    {16, 25},
                    {17, 41}})
      expect_colours(p.row, p.col, look.heading);
    for (Place p : {Place{13, 28}, {16, 34}, {13, 43}, {17, 63}, {19, 15}, {19, 67}, {21, 28}})
      expect_colours(p.row, p.col, look.item);
    expect_colours(13, kPortCol, look.mark);
    expect_colours(13, kStyleCol, look.mark);
  }
  // The menu's files were created empty, and nothing was written.
  EXPECT_EQ(dir.read("PRNTPORT.DAT"), "");
  EXPECT_EQ(dir.read("TYPESTYL.DAT"), "");
}

TEST_F(PrinterSetupTest, EachKeyMovesItsMarkAndStoresItsCodeAtOnce) {
  struct Case {
    std::string keys;
    std::string port_marks, style_marks;
    char port, style;  // byte 1 afterwards
    std::string next_printout;
  };
  // Ports 1, 2, 3 and 8 are marked in rows 13 to 16, styles 4, 5, 6, 7 and 9 in rows 13 to 17.
  // Keys 2, 8 and 3 thus move the port mark through rows 14 and 16 to 15, while the style stays at
  // 5, row 14. Port code 8 prints to port 1. The literals are split before an E because E is a hex
  // digit and would be read as part of the escape.
  const Case cases[] = {
      {"283", "15 ", "14 ", '3', '5',
       "3:\x1b"
       "E\r\n\r\n\r\n"},
      {"9", "16 ", "17 ", '8', '9', "1:\r\n\r\n\r\n"},
      {"9"
       "3",
       "15 ", "17 ", '3', '9', "3:\r\n\r\n\r\n"},
      {"46", "16 ", "15 ", '8', '6', "1:\x1b!\x04\r\n\r\n\r\n"},
      {"74", "16 ", "13 ", '8', '4', "1:\x1b@"},  // single sheet: no leading lines
      {"5", "16 ", "14 ", '8', '5',
       "1:\x1b"
       "E\r\n\r\n\r\n"},
      {"7"
       "2",
       "14 ", "16 ", '2', '7', "2:\x1b!\x14\r\n\r\n\r\n"},
      {"1", "13 ", "14 ", '1', '5',
       "1:\x1b"
       "E\r\n\r\n\r\n"},
  };
  for (const Case& c : cases) {
    dir.write("PRNTPORT.DAT", setting('8'));
    dir.write("TYPESTYL.DAT", setting('5'));
    host.printed.clear();
    run(c.keys);
    EXPECT_EQ(marked_rows(con, kPortCol), c.port_marks) << c.keys;
    EXPECT_EQ(marked_rows(con, kStyleCol), c.style_marks) << c.keys;
    // A cell whose mark was erased must keep its background of 1.
    for (int r = 13; r <= 17; ++r) {
      EXPECT_EQ(con.cell(r, kPortCol).bg, 1) << c.keys << r;
      EXPECT_EQ(con.cell(r, kStyleCol).bg, 1) << c.keys << r;
    }
    // The whole record is compared, so a change to a byte after the code fails as well.
    EXPECT_EQ(dir.read("PRNTPORT.DAT"), setting(c.port)) << c.keys;
    EXPECT_EQ(dir.read("TYPESTYL.DAT"), setting(c.style)) << c.keys;
    EXPECT_EQ(next_printout_start(), c.next_printout) << c.keys;
  }
}

TEST_F(PrinterSetupTest, KeysOutsideTheMenuLeaveNoTrace) {
  dir.write("PRNTPORT.DAT", setting('2'));
  dir.write("TYPESTYL.DAT", setting('x'));  // unrecognised: marked on the first row
  run("");
  const ScreenImage before = con.image();
  // None of these is a menu choice, 0 included. Both pictures are taken after a run that ended
  // with ESC, so they differ only if a key left something behind.
  host.type("0aZ-\r ");
  host.press(key::extended(59));
  host.press(key::extended(72));
  run("");
  EXPECT_EQ(con.image(), before);
  EXPECT_EQ(marked_rows(con, kPortCol), "14 ");
  EXPECT_EQ(marked_rows(con, kStyleCol), "13 ");
  EXPECT_EQ(host.bells, 0);
  EXPECT_EQ(dir.read("PRNTPORT.DAT"), setting('2'));
  EXPECT_EQ(dir.read("TYPESTYL.DAT"), setting('x'));
}

TEST_F(PrinterSetupTest, FaultsKeepFileAndMarkAndAreShownUntilTheNextKey) {
  // Two different faults: a directory cannot be read as a settings file, while a file of mode 0444
  // can be read but not written by an ordinary user.
  ASSERT_EQ(::mkdir("TYPESTYL.DAT", 0755), 0);
  dir.write("PRNTPORT.DAT", setting('3'));
  ASSERT_EQ(::chmod("PRNTPORT.DAT", 0444), 0);
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  const std::string seen = run_in_child(
      [] {
        std::string shown;
        // Each entry starts anew with its own console. After 1 the message names the port file; 6
        // replaces it with the style file's, which still shows after q; ESC leaves with row 24
        // empty. The port mark stays in row 15, that of the stored 3, because a failed write does
        // not move it.
        for (const char* keys : {"", "1", "16", "16q", "16q\x1b"}) {
          ScriptedHost host;
          Console con{host};
          PrintChannel printer{host};
          MainProgram program{con, printer};
          host.type(keys);
          try {
            if (printer_setup_menu(program) == Step::abandon_to_main_menu) shown += "left ";
          } catch (const test::ScriptEnded&) {
            shown += marked_rows(con, kPortCol) + marked_rows(con, kStyleCol);
          }
          shown += "[" + row(con, 24) + "]\n";
        }
        return shown;
      },
      test::ChildUser::ordinary);
  // A file that cannot be read is shown at once; its group marks an unrecognised code.
  EXPECT_EQ(seen,
            "15 13 [ TYPESTYL.DAT cannot be opened: it is a directory - nothing was changed]\n"
            "15 13 [ PRNTPORT.DAT cannot be written: permission denied - nothing was changed]\n"
            "15 13 [ TYPESTYL.DAT cannot be opened: it is a directory - nothing was "
            "changed]\n"
            "15 13 [ TYPESTYL.DAT cannot be opened: it is a directory - nothing was "
            "changed]\n"
            "left []\n");
  EXPECT_EQ(dir.read("PRNTPORT.DAT"), setting('3'));
}

TEST_F(PrinterSetupTest, MenuKeyPOpensItAndEscReturnsToTheMenu) {
  // All keys are queued at once and the three steps share them: the main menu takes p, the setup
  // menu 6 and ESC, the main menu again x.
  host.type("p6");
  host.press(key::esc);
  host.type("x");
  EXPECT_EQ(redraw_main_menu(program), Step::printer_setup);
  EXPECT_EQ(printer_setup_menu(program), Step::abandon_to_main_menu);
  EXPECT_EQ(abandon_to_main_menu(program), Step::exit);
  EXPECT_EQ(text_at(con, 16, 30, 15), "(P)rinter Setup");
  EXPECT_EQ(text_at(con, 8, 24, 32), "\xBA * * * M A I N  M E N U * * * \xBA");
  // The file did not exist before, so the rest of the new record is zero bytes.
  EXPECT_EQ(dir.read("TYPESTYL.DAT"), std::string("6") + std::string(127, '\0'));
}

}  // namespace
}  // namespace kv
