/*
 * Draws the menu in layers, the frame first and then the title box, its text and the strip, so F10
 * can restore the later layers alone.
 */
#include "compat/comparison_menu.h"

#include "ui/console.h"
#include "ui/frame.h"

namespace kv {

namespace {

constexpr ScreenText kTitle{kTitleRow, kTitleCol, "C O M P A R I S O N  M E N U"};
constexpr int kStripRow = 20, kStripCol = 12, kStripWidth = 58;

void draw_from_title_box(Console& con) {
  draw_title_box(con, palette::black_on_grey);
  con.at(palette::bright_white, kTitle);
  // The strip's blanks carry the menu text's foreground.
  con.blank_rows(palette::cyan_on_blue, kStripRow, kStripRow, kStripCol, kStripWidth);
}

}  // namespace

void draw_comparison_menu(Console& con) {
  draw_main_frame(con);
  draw_from_title_box(con);
}

void draw_comparison_menu_on_a_clear_screen(Console& con) {
  // The colour is chosen first because the clearing uses it.
  con.use(palette::black_background);
  con.clear();
  draw_comparison_menu(con);
}

void redraw_comparison_menu_after_f10(Console& con) {
  // Blanks columns 11 to 70 of rows 5 to 22, which takes in the strip at columns 12 to 69 of row
  // 20, so the strip is drawn again too.
  con.blank_rows(palette::blue_background, 5, 22, 11, 60);
  draw_from_title_box(con);
}

}  // namespace kv
