#include "main/logo.h"

#include <array>
#include <cmath>
#include <random>
#include <string>

#include "ui/wait_key_or_click.h"

namespace kv {

namespace {

// The banner's letter shapes: '#' full block (219), '^' upper half (223),
// '_' lower half (220). Five rows per letter, six columns, one blank between.
using Shape = std::array<const char*, 5>;

constexpr Shape kK{"##  ##", "## ## ", "####  ", "## ## ", "##  ##"};
constexpr Shape kE{"######", "##    ", "##### ", "##    ", "######"};
constexpr Shape kS{"_#####", "##    ", "^####_", "    ##", "#####^"};
constexpr Shape kT{"######", "  ##  ", "  ##  ", "  ##  ", "  ##  "};
constexpr Shape kR{"#####_", "##  ##", "#####^", "## ## ", "##  ##"};
constexpr Shape kA{"_####_", "##  ##", "######", "##  ##", "##  ##"};
constexpr Shape kV{"##  ##", "##  ##", "##  ##", "^#__#^", " ^##^ "};
constexpr Shape kI{"######", "  ##  ", "  ##  ", "  ##  ", "######"};

struct BannerLine {
  int first_row;
  int first_col;
  std::array<const Shape*, 6> letters;
  int count;
};

constexpr BannerLine kUpperLine{8, 17, {&kK, &kE, &kS, &kT, &kR, &kA}, 6};
constexpr BannerLine kLowerLine{14, 14, {&kV, &kI, &kA}, 3};

constexpr int kAnimationTicks = 3;

char glyph(char shape) {
  switch (shape) {
    case '#':
      return char(219);
    case '^':
      return char(223);
    case '_':
      return char(220);
    default:
      return ' ';
  }
}

std::string banner_row(const BannerLine& line, int r) {
  std::string text(std::size_t(line.first_col - 1), ' ');
  for (int i = 0; i < line.count; ++i) {
    if (i > 0) text += ' ';
    for (const char* s = (*line.letters[std::size_t(i)])[std::size_t(r)]; *s; ++s)
      text += glyph(*s);
  }
  return text;
}

// Colour mode: a colour from 1 to 15 drawn from a generator seeded afresh by
// the time of day, so both lines share a colour within one clock period
// and the colour changes from one period to the next.
void choose_line_colour(Console& con) {
  if (!con.colour()) {
    con.set_colours({7, 0});
    return;
  }
  const auto seed = uint32_t(std::floor(con.host().seconds_since_midnight() * 18.2));
  std::mt19937 generator(seed);
  const double r = std::uniform_real_distribution<double>(0.0, 1.0)(generator);
  con.set_colours({int(std::floor(15 * r)) + 1, 0});
}

void write_banner_line(Console& con, const BannerLine& line) {
  con.move(line.first_row, 1);
  for (int r = 0; r < 5; ++r) con.write_line(banner_row(line, r));
}

}  // namespace

void show_logo(MainProgram& program) {
  Console& con = program.console;
  con.use(palette::blue_bars);
  const std::string bar(kCols, char(219));
  con.at(6, 1, bar);
  con.at(20, 1, bar);
  con.at(palette::version_text, 6, 35, "Version 4.5");
  con.set_colours(palette::blinking_mark);
  con.at(8, 62, "(R)");
  do {
    choose_line_colour(con);
    write_banner_line(con, kUpperLine);
    con.write_line();
    choose_line_colour(con);
    write_banner_line(con, kLowerLine);
  } while (wait_key_or_click(con, kAnimationTicks) == 0);
}

}  // namespace kv
