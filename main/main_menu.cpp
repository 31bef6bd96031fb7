/*
 * Draws the main menu and waits for a key that names the next step. The three ways in differ only
 * in how much they wipe first: the whole screen, or the frame's inside from row 5 or row 10. All
 * then go through menu_body, which repaints the title and items, shows a waiting notice and resets
 * the request kind before it reads keys.
 */
#include "main/main_menu.h"

#include <array>

#include "ui/frame.h"

namespace kv {

namespace {

struct MenuItem {
  int row;
  const char* text;
  char hot;
};

// The blank between the brackets is filled by the hot letter, one column right of kItemCol.
constexpr std::array<MenuItem, 8> kItems{{
    {12, "( )iorhythm", 'B'},
    {13, "( )orecast", 'F'},
    {14, "( )ompatibility", 'C'},
    {15, "( )hat Is A Biorhythm?", 'W'},
    {16, "( )rinter Setup", 'P'},
    {17, "( )creen Blank or ( )ogo", 'S'},
    {18, "( )atabase Maintenance", 'D'},
    {19, "( )xit - Return To DOS", 'E'},
}};
constexpr int kItemCol = 30;
// Row 17 has a second gap, 19 characters into its text: 30 + 19 = 49.
constexpr int kLogoHotRow = 17, kLogoHotCol = 49;

struct MenuKey {
  char key;
  Step step;
};

// Compared in this order; any other key beeps.
constexpr std::array<MenuKey, 10> kKeys{{
    {'B', Step::request_dialog},
    {'F', Step::request_dialog},
    {'W', Step::explanation},
    {'P', Step::printer_setup},
    {'S', Step::screen_blank},
    {'E', Step::exit},
    {'X', Step::exit},
    {'C', Step::compatibility},
    {'D', Step::database},
    {'L', Step::logo},
}};

void draw_menu_items(Console& con) {
  for (const MenuItem& item : kItems) con.at(palette::cyan_on_blue, item.row, kItemCol, item.text);
  for (const MenuItem& item : kItems)
    con.at(palette::bright_white, item.row, kItemCol + 1, std::string(1, item.hot));
  con.at(kLogoHotRow, kLogoHotCol, "L");
}

void show_menu_notice(MainProgram& program) {
  if (program.menu_notice.empty()) return;
  Console& con = program.console;
  // The notice is cut to one row's width and then cleared, so it shows once.
  con.at(palette::white_on_black, 24, 1, program.menu_notice.substr(0, kCols));
  program.menu_notice.clear();
}

Step menu_key_loop(MainProgram& program) {
  Console& con = program.console;
  for (;;) {
    const std::string k = con.wait_key();
    if (k == key::esc) return Step::exit;
    const char c = upper_key(k);
    for (const MenuKey& entry : kKeys) {
      if (c != entry.key) continue;
      // B and F lead to the same dialogue, and the request kind is what tells them apart
      // afterwards.
      if (c == 'B') program.request_kind = RequestKind::chart;
      if (c == 'F') program.request_kind = RequestKind::forecast;
      return entry.step;
    }
    con.beep();
  }
}

void draw_main_frame_on_a_clear_screen(Console& con) {
  con.set_colours({0, 0});
  con.clear();
  draw_main_frame(con);
}

Step menu_body(MainProgram& program) {
  Console& con = program.console;
  draw_title_box(con, palette::black_on_grey);
  con.at(palette::bright_white, kTitleRow, kTitleCol, "* * * M A I N  M E N U * * *");
  draw_menu_items(con);
  show_menu_notice(program);
  // Drops the kind left by an earlier forecast; only the F key sets it again.
  program.request_kind = RequestKind::chart;
  return menu_key_loop(program);
}

Step blank_frame_then_menu(MainProgram& program, int first_row) {
  Console& con = program.console;
  con.blank_rows(palette::blue_background, first_row, 22, 11, 60);
  return menu_body(program);
}

}  // namespace

void draw_menu_frames(MainProgram& program) {
  draw_main_frame_on_a_clear_screen(program.console);
  draw_title_box(program.console, palette::black_on_grey);
}

Step redraw_main_menu(MainProgram& program) {
  draw_main_frame_on_a_clear_screen(program.console);
  return menu_body(program);
}

// Rows above 10 keep what they show, apart from what menu_body redraws.
Step abandon_to_main_menu(MainProgram& program) {
  return blank_frame_then_menu(program, 10);
}

Step return_to_main_menu(MainProgram& program) {
  return blank_frame_then_menu(program, 5);
}

}  // namespace kv
