#include "main/main_menu.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "core/record_file.h"
#include "main/main_loop.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"
#include "ui/console.h"
#include "ui/print_channel.h"

namespace kv {
namespace {

using test::row;
using test::ScriptedHost;
using test::TempDir;
using test::text_at;

class MainProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::unsetenv("NO_COLOR");
    ::unsetenv("KV45_DISPLAY");
  }
  void TearDown() override { ::unsetenv("KV45_DISPLAY"); }

  std::string shown_text(int r, int c, int n) const {
    std::string s;
    for (int i = 0; i < n; ++i) s += char(host.waited.cells[r - 1][c - 1 + i].ch);
    return s;
  }

  TempDir dir;
  ScriptedHost host;
  Console con{host};
  PrintChannel printer{host};
  MainProgram program{con, printer};
};

TEST_F(MainProgramTest, FreshStartShowsTheLogoUntilAKey) {
  host.after(400000);
  host.type("b");  // ends the logo; it is not taken as a menu key
  EXPECT_EQ(start_up(program), Step::redraw_main_menu);
  const ScreenImage& logo = host.waited;  // as it was when the key came
  EXPECT_EQ(shown_text(6, 35, 11), "Version 4.5");
  EXPECT_EQ(logo.cells[5][0].ch, 219);
  EXPECT_EQ(logo.cells[5][0].fg, 1);
  EXPECT_EQ(logo.cells[19][79].ch, 219);
  EXPECT_EQ(shown_text(8, 62, 3), "(R)");
  EXPECT_TRUE(logo.cells[7][61].blink);
  EXPECT_EQ(logo.cells[7][61].fg, 15);
  EXPECT_EQ(logo.cells[7][16].ch, 219);   // first line of letters from column 17
  EXPECT_EQ(logo.cells[13][13].ch, 219);  // second line from column 14
  EXPECT_EQ(shown_text(13, 1, 80), std::string(80, ' '));
  for (int r = 8; r <= 18; ++r) {
    const int first = r <= 12 ? 17 : 14, last = r <= 12 ? 64 : 67;
    for (int c = 1; c <= 80; ++c) {
      const uint8_t ch = logo.cells[r - 1][c - 1].ch;
      if (ch == ' ' || (r == 8 && c >= 62 && c <= 64)) continue;
      EXPECT_TRUE(ch == 219 || ch == 220 || ch == 223) << r << "," << c;
      EXPECT_GE(c, first);
      EXPECT_LE(c, last);
      EXPECT_GE(logo.cells[r - 1][c - 1].fg, 1);
    }
  }
  EXPECT_EQ(host.pending_inputs(), 0u);
  // The logo's key was consumed: the menu gets the next one.
  EXPECT_EQ(row(con, 13), "");
}

TEST_F(MainProgramTest, MonochromeLogo) {
  ::setenv("KV45_DISPLAY", "1", 1);
  host.after(100000);
  host.click();
  start_up(program);
  EXPECT_EQ(host.waited.cells[5][0].fg, 7);
  EXPECT_EQ(host.waited.cells[5][0].bg, 7);
  EXPECT_EQ(host.waited.cells[5][34].fg, 0);
  EXPECT_EQ(host.waited.cells[7][16].fg, 7);
  EXPECT_TRUE(host.waited.cells[7][61].blink);
}

TEST_F(MainProgramTest, ModuleReturnSkipsTheLogoAndClearsTheMarker) {
  for (const char* marker : {"SHHL", "PTHJ"}) {
    dir.write("FORECAST.DAT", marker + std::string(124, 'z') + "tail");
    const int before = host.presents;
    EXPECT_EQ(start_up(program), Step::redraw_main_menu);
    EXPECT_EQ(host.presents, before);  // nothing waited for: no logo
    EXPECT_EQ(dir.read("FORECAST.DAT"), "    " + std::string(124, 'z') + "tail");
  }
}

// Started by a module, KV45 has had its menu up already: a FORECAST.DAT it
// cannot use is shown on the menu's row 24 instead of ending the program.
// Started by hand, the fault still ends it before anything is shown.
TEST_F(MainProgramTest, AForecastFileFaultAfterAModuleShowsAtTheMenu) {
  ::mkdir("FORECAST.DAT", 0755);
  program.started_by_module = true;
  EXPECT_EQ(start_up(program), Step::redraw_main_menu);
  EXPECT_EQ(host.pending_inputs(), 0u);
  EXPECT_THROW(run_steps(program, Step::redraw_main_menu), test::ScriptEnded);
  EXPECT_EQ(row(con, 24), " FORECAST.DAT cannot be opened: it is a directory");
  EXPECT_EQ(con.cell(24, 2).fg, 15);

  program.started_by_module = false;
  EXPECT_THROW(start_up(program), DataFileError);
}

TEST_F(MainProgramTest, MenuInBothDisplayModes) {
  struct Case {
    int display;
    Pair item, frame, title;
  };
  for (const Case& c : {Case{4, {11, 1}, {7, 1}, {15, 1}}, Case{2, {11, 1}, {7, 1}, {15, 1}},
                        Case{0, {7, 0}, {7, 0}, {15, 0}}}) {
    con.set_display_mode(DisplayMode(c.display));
    host.type("x");
    EXPECT_EQ(redraw_main_menu(program), Step::exit);
    EXPECT_EQ(text_at(con, 4, 10, 1), "\xC9");
    EXPECT_EQ(text_at(con, 23, 71, 1), "\xBC");
    EXPECT_EQ(con.cell(4, 10).fg, c.frame.fg);
    EXPECT_EQ(con.cell(4, 10).bg, c.frame.bg);
    EXPECT_EQ(text_at(con, 4, 24, 23), " KESTRAVIA version 4.5 ");
    EXPECT_EQ(con.cell(4, 25).fg, c.title.fg);
    EXPECT_EQ(text_at(con, 8, 26, 28), "* * * M A I N  M E N U * * *");
    EXPECT_EQ(con.cell(8, 26).fg, 15);
    EXPECT_EQ(con.cell(8, 26).bg, 7);
    EXPECT_EQ(con.cell(7, 24).fg, 0);
    EXPECT_EQ(text_at(con, 12, 30, 11), "(B)iorhythm");
    EXPECT_EQ(text_at(con, 17, 30, 24), "(S)creen Blank or (L)ogo");
    EXPECT_EQ(text_at(con, 19, 30, 22), "(E)xit - Return To DOS");
    EXPECT_EQ(con.cell(12, 30).fg, c.item.fg);
    EXPECT_EQ(con.cell(12, 30).bg, c.item.bg);
    EXPECT_EQ(con.cell(12, 31).fg, 15);
    EXPECT_EQ(con.cell(17, 49).fg, 15);
  }
}

TEST_F(MainProgramTest, MenuKeys) {
  struct Case {
    std::string keys;
    Step step;
    int bells;
  };
  const Case cases[] = {
      {"b", Step::request_dialog, 0},
      {"F", Step::request_dialog, 0},
      {"s", Step::screen_blank, 0},
      {"l", Step::logo, 0},
      {"c", Step::compatibility, 0},
      {"C", Step::compatibility, 0},
      {"e", Step::exit, 0},
      {"X", Step::exit, 0},
      {"\x1b", Step::exit, 0},
      {"q7\r" + key::extended(72) + "x", Step::exit, 4},
      {key::extended(59) + "E", Step::exit, 1},
  };
  for (const Case& c : cases) {
    host.bells = 0;
    host.keys(c.keys);
    EXPECT_EQ(redraw_main_menu(program), c.step) << c.keys;
    EXPECT_EQ(host.bells, c.bells) << c.keys;
  }
}

TEST_F(MainProgramTest, ForecastKeySetsTheKindAndMenuReturnsResetIt) {
  host.type("f");
  redraw_main_menu(program);
  EXPECT_EQ(program.request_kind, RequestKind::forecast);
  host.type("x");
  abandon_to_main_menu(program);
  EXPECT_EQ(program.request_kind, RequestKind::chart);
}

TEST_F(MainProgramTest, ReturnsBlankTheFrameFromTheirRow) {
  host.type("x");
  redraw_main_menu(program);
  con.at(5, 11, "stale5");
  con.at(10, 11, "stale10");
  host.type("x");
  abandon_to_main_menu(program);
  EXPECT_EQ(text_at(con, 5, 11, 6), "stale5");
  EXPECT_EQ(text_at(con, 10, 11, 7), "       ");
  host.type("x");
  return_to_main_menu(program);
  EXPECT_EQ(text_at(con, 5, 11, 6), "      ");
  EXPECT_EQ(con.cell(5, 11).bg, 1);
}

TEST_F(MainProgramTest, ScreenBlankThenExitBox) {
  dir.write("FORECAST.DAT", "S");
  host.type("s");
  host.type("z");  // ends the blank screen only
  host.type("e");
  run_main_program(program);
  // After the farewell box the screen is cleared grey on black.
  EXPECT_EQ(row(con, 13), "");
  EXPECT_EQ(con.cell(13, 15).fg, 7);
  EXPECT_EQ(con.cell(13, 15).bg, 0);
  EXPECT_EQ(host.pending_inputs(), 0u);
}

// The screen blank, the logo and the farewell box cover more than the menu's
// frame: an armed F10 there brings the whole menu back, frame included.
TEST_F(MainProgramTest, ArmedF10OnTheFullScreensRedrawsTheWholeMenu) {
  for (const char* menu_key : {"s", "l", "x"}) {
    SCOPED_TRACE(menu_key);
    dir.write("FORECAST.DAT", "S");
    con.arm_f10();
    host.type(menu_key);
    host.after(100000);
    host.press(key::f10);
    EXPECT_THROW(run_main_program(program), test::ScriptEnded);
    EXPECT_EQ(host.bells, 0);
    EXPECT_EQ(shown_text(4, 10, 15), "\xC9" + std::string(13, '\xCD') + " ");
    EXPECT_EQ(shown_text(8, 26, 28), "* * * M A I N  M E N U * * *");
    EXPECT_EQ(shown_text(13, 1, 10), std::string(9, ' ') + "\xBA");  // the farewell box's place
    EXPECT_EQ(shown_text(6, 71, 10), "\xBA" + std::string(9, ' '));  // the logo's bar
    EXPECT_EQ(host.waited.cells[5][0].bg, 0);
  }
}

// The picker's list covers the whole screen, not only the menu's frame: an
// armed F10 there brings the whole menu back, and the menu waits for a key.
TEST_F(MainProgramTest, F10InThePickerDropsTheRequest) {
  dir.write("FORECAST.DAT", "S");
  host.type("b06091995x\r");
  host.press(key::f10);  // while the picker asks for the entry number
  EXPECT_THROW(run_main_program(program), test::ScriptEnded);
  EXPECT_EQ(shown_text(1, 1, 80), std::string(80, ' '));
  EXPECT_EQ(shown_text(3, 1, 80), std::string(80, ' '));
  EXPECT_EQ(shown_text(4, 10, 15), "\xC9" + std::string(13, '\xCD') + " ");
  EXPECT_EQ(shown_text(8, 26, 28), "* * * M A I N  M E N U * * *");
  EXPECT_EQ(shown_text(23, 1, 11), std::string(9, ' ') + "\xC8\xCD");
}

TEST_F(MainProgramTest, ExitBoxColoursAndTimeOut) {
  struct Case {
    int display;
    Pair box;
  };
  for (const Case& c : {Case{4, {15, 4}}, Case{3, {15, 4}}, Case{2, {7, 0}}, Case{0, {7, 0}}}) {
    ::setenv("KV45_DISPLAY", std::to_string(c.display).c_str(), 1);
    dir.write("FORECAST.DAT", "S");
    host.type("x");
    const int64_t start = host.now;
    run_main_program(program);
    const ScreenImage& box = host.waited;
    EXPECT_EQ(box.cells[12][14].ch, 'T');
    EXPECT_EQ(box.cells[12][14].fg, c.box.fg);
    EXPECT_EQ(box.cells[12][14].bg, c.box.bg);
    EXPECT_EQ(box.cells[10][4].ch, 0xC9);
    EXPECT_EQ(box.cells[14][75].ch, 0xBC);
    EXPECT_GE(host.now - start, 45 * 54945);
  }
}

}  // namespace
}  // namespace kv
