#include "platform/screen_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "support/golden_screen.h"

namespace kv {
namespace {

// The glyph of a DEC Special Graphics character, as a terminal draws it.
uint32_t dec_graphic(char ch) {
  switch (ch) {
    case 'a':
      return 0x2592;  // checkerboard
    case 'j':
      return 0x2518;
    case 'k':
      return 0x2510;
    case 'l':
      return 0x250C;
    case 'm':
      return 0x2514;
    case 'n':
      return 0x253C;
    case 'q':
      return 0x2500;
    case 't':
      return 0x251C;
    case 'u':
      return 0x2524;
    case 'v':
      return 0x2534;
    case 'w':
      return 0x252C;
    case 'x':
      return 0x2502;
    default:
      return uint32_t(uint8_t(ch));
  }
}

// What a terminal cell shows: a glyph and colours in the terminal's terms
// (ANSI 0-15 for the 16 colours, the PC colour read back from the 256-colour
// and 24-bit forms), bold and blink.
struct Shown {
  uint32_t glyph = ' ';
  int fg = 7, bg = 0;  // fg -1: any (a space on its colour shows only its background)
  bool bold = false, blink = false;
  bool any_bold = false;  // a blank: bold or not
};

// What a cell of the image should look like on the terminal: every cell in
// its own colours; bold does not matter on a blank but under the cursor.
Shown expected(const Cell& c, ColourDepth depth, Charset charset, bool under_cursor) {
  Shown s;
  s.blink = c.blink;
  if (depth == ColourDepth::ansi16) {
    const AnsiPair p = ansi16_pair(c.fg, c.bg);
    s.fg = p.fg;
    s.bg = p.bg;
    s.bold = c.fg >= 8 && !(c.ch >= 176 && c.ch <= 223);  // not the lines and blocks
  } else {
    s.fg = c.fg;
    s.bg = c.bg;
  }
  if (charset == Charset::utf8) {
    s.glyph = c.ch == 0 || c.ch == 255 ? ' ' : cp437_code_point(c.ch);
  } else {
    const AsciiGlyph g = cp437_to_ascii(c.ch);
    s.glyph = g.line_drawing ? dec_graphic(g.ch) : uint32_t(g.ch);
  }
  if (c.ch == 219 && !c.blink &&
      charset == Charset::ascii) {  // a full block as a space on its colour
    s.glyph = ' ';
    s.bg = s.fg;
    s.fg = -1;
  } else if (s.glyph == ' ' && !under_cursor) {
    s.any_bold = true;
  }
  return s;
}

bool same_picture(const Shown& got, const Shown& want) {
  if (got.glyph != want.glyph || got.bg != want.bg || got.blink != want.blink) return false;
  return want.fg < 0 || (got.fg == want.fg && (want.any_bold || got.bold == want.bold));
}

bool same_look(const Shown& got, const Shown& want) {
  return same_picture(got, want);
}

// A terminal as the renderer expects it (autowrap off), understanding only
// what the renderer may send; anything else is recorded as an error.
struct Terminal {
  static constexpr int kUnknownBg = 99;  // cells the terminal filled on its own
  Shown cells[kRows][kCols];
  int row = 1, col = 1, top = 1, bottom = kRows;
  bool region_set = false, cursor_shown = true, line_drawing = false;
  Shown pen;
  int bells = 0;
  uint32_t last_glyph = 0;      // what REP repeats
  bool carries_out_rep = true;  // urxvt takes REP and does nothing
  std::vector<std::string> errors;
  std::vector<std::pair<int, int>> reports;  // cursor positions asked for
  ColourDepth depth;
  Charset charset;

  explicit Terminal(ColourDepth d = ColourDepth::ansi16, Charset cs = Charset::utf8)
      : depth(d), charset(cs) {
    fill(Shown{'?', 7, kUnknownBg});
  }
  void fill(Shown c) {
    for (auto& r : cells)
      for (Shown& x : r) x = c;
  }

  static int vga_colour(int r, int g, int b) {
    static constexpr uint32_t kVga[16] = {
        0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
        0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    for (int i = 0; i < 16; ++i)
      if (kVga[i] == uint32_t(r << 16 | g << 8 | b)) return i;
    return -1;
  }

  // The PC colour sent as entry `index` of the 256-colour palette.
  static int palette256_colour(int index) {
    static constexpr int kIndex[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                                       240, 63, 83, 87, 203, 207, 227, 231};
    for (int i = 0; i < 16; ++i)
      if (kIndex[i] == index) return i;
    return -1;
  }

  void sgr(const std::vector<int>& p) {
    const bool ansi = depth == ColourDepth::ansi16;
    for (std::size_t i = 0; i < p.size(); ++i) {
      const int v = p[i];
      if (v == 0)
        pen = Shown{};
      else if (v == 1 && ansi)
        pen.bold = true;
      else if (v == 22 && ansi)
        pen.bold = false;
      else if (v == 5)
        pen.blink = true;
      else if (v == 25)
        pen.blink = false;
      else if (ansi && v >= 30 && v <= 37)
        pen.fg = v - 30;
      else if (ansi && v >= 90 && v <= 97)
        pen.fg = 8 + v - 90;
      else if (ansi && v >= 40 && v <= 47)
        pen.bg = v - 40;
      else if (ansi && v >= 100 && v <= 107)
        pen.bg = 8 + v - 100;
      else if (depth == ColourDepth::truecolor && (v == 38 || v == 48) && i + 4 < p.size() &&
               p[i + 1] == 2) {
        const int c = vga_colour(p[i + 2], p[i + 3], p[i + 4]);
        if (c < 0) errors.push_back("odd colour");
        (v == 38 ? pen.fg : pen.bg) = c;
        i += 4;
      } else if (depth == ColourDepth::palette256 && (v == 38 || v == 48) && i + 2 < p.size() &&
                 p[i + 1] == 5) {
        const int c = palette256_colour(p[i + 2]);
        if (c < 0) errors.push_back("odd colour");
        (v == 38 ? pen.fg : pen.bg) = c;
        i += 2;
      } else {
        errors.push_back("SGR " + std::to_string(v));
      }
    }
  }

  void scroll_up() {
    for (int r = top; r < bottom; ++r)
      for (int c = 0; c < kCols; ++c) cells[r - 1][c] = cells[r][c];
    for (Shown& x : cells[bottom - 1]) x = Shown{' ', 7, kUnknownBg};
  }

  void control(const std::string& params, char final_byte) {
    const bool priv = !params.empty() && params[0] == '?';
    std::vector<int> p;
    std::string field;
    for (char ch : (priv ? params.substr(1) : params) + ";") {
      if (ch == ';') {
        p.push_back(field.empty() ? -1 : std::stoi(field));
        field.clear();
      } else {
        field += ch;
      }
    }
    auto arg = [&](std::size_t i, int d) { return i < p.size() && p[i] >= 0 ? p[i] : d; };
    if (priv && params == "?25" && (final_byte == 'h' || final_byte == 'l')) {
      cursor_shown = final_byte == 'h';
    } else if (final_byte == 'H' && !priv) {
      row = arg(0, 1);
      col = arg(1, 1);
    } else if (final_byte == 'C' && !priv) {
      col = std::min(kCols, col + arg(0, 1));
    } else if (final_byte == 'm' && !priv) {
      for (int& v : p) v = v < 0 ? 0 : v;
      sgr(p);
    } else if (final_byte == 'K' && params.empty()) {
      for (int c = col; c <= kCols; ++c)
        cells[row - 1][c - 1] = Shown{' ', pen.fg, pen.bg, pen.bold};
    } else if (final_byte == 'J' && params == "2") {
      fill(Shown{' ', 7, kUnknownBg});
    } else if (final_byte == 'b' && !priv && last_glyph != 0) {
      for (int n = arg(0, 1); n > 0 && carries_out_rep; --n) put(last_glyph);
    } else if (final_byte == 'n' && params == "6") {
      reports.push_back({row, col});
    } else if (final_byte == 'r' && !priv) {
      top = arg(0, 1);
      bottom = arg(1, kRows);
      region_set = !params.empty();
      row = col = 1;
    } else {
      errors.push_back("CSI " + params + final_byte);
    }
  }

  void put(uint32_t cp) {
    last_glyph = cp;
    if (row < 1 || row > kRows || col < 1 || col > kCols) errors.push_back("off screen");
    Shown c = pen;
    c.glyph = line_drawing ? dec_graphic(char(cp)) : cp;
    cells[row - 1][col - 1] = c;
    if (col < kCols) ++col;  // autowrap off
  }

  void feed(const std::string& out) {
    for (std::size_t i = 0; i < out.size();) {
      const uint8_t b = uint8_t(out[i]);
      if (b == 0x1b && i + 1 < out.size() && out[i + 1] == '[') {
        std::size_t j = i + 2;
        while (j < out.size() && uint8_t(out[j]) >= 0x30 && uint8_t(out[j]) <= 0x3F) ++j;
        if (j == out.size()) {
          errors.push_back("cut sequence");
          return;
        }
        control(out.substr(i + 2, j - i - 2), out[j]);
        i = j + 1;
      } else if (b == 0x1b && i + 2 < out.size() && out[i + 1] == '(' &&
                 (out[i + 2] == '0' || out[i + 2] == 'B')) {
        if (charset == Charset::utf8) errors.push_back("character set switched in UTF-8");
        line_drawing = out[i + 2] == '0';
        i += 3;
      } else if (b == '\n') {
        if (!region_set) errors.push_back("line feed outside a scroll");
        if (row == bottom)
          scroll_up();
        else if (row < kRows)
          ++row;
        ++i;
      } else if (b == '\a') {
        ++bells;
        ++i;
      } else if (b < 0x20 || b == 0x7F) {
        errors.push_back("control byte " + std::to_string(b));
        ++i;
      } else if (b >= 0x80 && charset == Charset::ascii) {
        errors.push_back("byte above 0x7F");
        ++i;
      } else {
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        uint32_t cp = n == 1 ? b : b & (0xFF >> (n + 1));
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (uint8_t(out[i + std::size_t(k)]) & 0x3F);
        if (charset == Charset::utf8 && cp437_from_unicode(cp) < 0)
          errors.push_back("glyph " + std::to_string(cp));
        put(cp);
        i += std::size_t(n);
      }
    }
  }

  // Differences between what it shows and the image.
  std::string differences(const ScreenImage& image) const {
    std::string d;
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c)
        if (!same_look(cells[r][c], expected(image.cells[r][c], depth, charset,
                                             image.cursor_visible && image.cursor_row == r + 1 &&
                                                 image.cursor_col == c + 1)))
          d += "(" + std::to_string(r + 1) + "," + std::to_string(c + 1) + ") ";
    if (image.cursor_visible != cursor_shown) d += "cursor visibility ";
    if (image.cursor_visible && (row != image.cursor_row || col != image.cursor_col))
      d += "cursor position ";
    if (line_drawing) d += "left in the line-drawing set ";
    for (const std::string& e : errors) d += e + "; ";
    return d;
  }
};

ScreenImage blank_image(uint8_t fg = 7, uint8_t bg = 1) {
  ScreenImage img;
  for (auto& r : img.cells) r.fill(Cell{' ', fg, bg, false});
  return img;
}

void text(ScreenImage& img, int row, int col, const std::string& s, uint8_t fg, uint8_t bg) {
  for (std::size_t i = 0; i < s.size(); ++i)
    img.cells[row - 1][col - 1 + int(i)] = Cell{uint8_t(s[i]), fg, bg, false};
}

// The Console's region scroll.
void scroll(ScreenImage& img, int top, int bottom, Cell blank) {
  for (int r = top; r < bottom; ++r) img.cells[r - 1] = img.cells[r];
  img.cells[bottom - 1].fill(blank);
}

// The renderer asks the terminal whether it carries out REP, and hears the answer.
void probe_repeats(ScreenRenderer& r, Terminal& t) {
  t.feed(r.repeat_probe());
  ASSERT_FALSE(t.reports.empty());
  r.position_reported(t.reports.back().first, t.reports.back().second);
}

// A renderer that has shown `img` (its first frame discarded).
ScreenRenderer shown(const ScreenImage& img) {
  ScreenRenderer r;
  r.frame(img);
  return r;
}

TEST(ScreenRenderer, FirstFrameClearsAndPaintsEveryCell) {
  ScreenImage img = blank_image();
  for (int ch = 0; ch < 256; ++ch)
    img.cells[ch / 80 + 2][ch % 80] =
        Cell{uint8_t(ch), uint8_t(ch % 16), uint8_t(ch % 8), ch % 5 == 0};
  ScreenRenderer r;
  const std::string out = r.frame(img);
  EXPECT_EQ(out.rfind("\x1b[0;37;40m\x1b[2J", 0), 0u);
  Terminal t;
  t.feed(out);  // rejects control bytes and the default colours (SGR 39/49)
  EXPECT_EQ(t.differences(img), "");
  ScreenRenderer seven_bits(ColourDepth::ansi16, Charset::ascii);
  Terminal t7(ColourDepth::ansi16, Charset::ascii);
  t7.feed(seven_bits.frame(img));  // rejects any byte above 0x7F
  EXPECT_EQ(t7.differences(img), "");
}

TEST(ScreenRenderer, UnchangedFrameSendsNothing) {
  ScreenImage img = blank_image();
  text(img, 3, 5, "Hello \xdb\xdb", 14, 1);
  ScreenRenderer r = shown(img);
  EXPECT_EQ(r.frame(img), "");
  img.cursor_visible = true;
  img.cursor_row = 10;
  img.cursor_col = 20;
  // The blank there is in its own colours already: only the cursor goes out.
  EXPECT_EQ(r.frame(img), "\x1b[10;20H\x1b[?25h");
  EXPECT_EQ(r.frame(img), "");
  img.cursor_visible = false;
  EXPECT_EQ(r.frame(img), "\x1b[?25l");
}

TEST(ScreenRenderer, OneChangedCellIsOneMoveAndOneCharacter) {
  ScreenImage img = blank_image();
  ScreenRenderer r = shown(img);
  img.cells[4][9].ch = 'X';
  EXPECT_EQ(r.frame(img), "\x1b[5;10HX");
  img.cells[4][9].fg = 15;
  EXPECT_EQ(r.frame(img), "\x1b[5;10H\x1b[1;97mX");
}

TEST(ScreenRenderer, StepsOverShortGapsAndMovesAcrossLongOnes) {
  ScreenImage img = blank_image();
  text(img, 2, 1, "abcdefghijklmnopqrstuvwxyz", 7, 1);
  ScreenRenderer r = shown(img);
  img.cells[1][0].ch = 'A';
  img.cells[1][2].ch = 'C';   // one unchanged cell between: rewritten
  img.cells[1][20].ch = 'U';  // a long gap: a cursor move
  EXPECT_EQ(r.frame(img), "\x1b[2HAbC\x1b[17CU");
}

// Each PC colour as the 16 ANSI colours, the nearest entries of the
// 256-colour cube and grey ramp, and the VGA palette.
struct ColourCase {
  uint8_t fg, bg;
  const char* ansi;
  const char* palette256;
  const char* truecolor;
};

const ColourCase kColours[] = {
    {0, 0, "30;40", "38;5;16;48;5;16", "38;2;0;0;0;48;2;0;0;0"},
    {1, 1, "34;44", "38;5;19;48;5;19", "38;2;0;0;170;48;2;0;0;170"},
    {2, 2, "32;42", "38;5;34;48;5;34", "38;2;0;170;0;48;2;0;170;0"},
    {3, 3, "36;46", "38;5;37;48;5;37", "38;2;0;170;170;48;2;0;170;170"},
    {4, 4, "31;41", "38;5;124;48;5;124", "38;2;170;0;0;48;2;170;0;0"},
    {5, 5, "35;45", "38;5;127;48;5;127", "38;2;170;0;170;48;2;170;0;170"},
    {6, 6, "33;43", "38;5;130;48;5;130", "38;2;170;85;0;48;2;170;85;0"},
    {7, 7, "37;47", "38;5;248;48;5;248", "38;2;170;170;170;48;2;170;170;170"},
    {8, 0, "1;90;40", "38;5;240;48;5;16", "38;2;85;85;85;48;2;0;0;0"},
    {9, 0, "1;94;40", "38;5;63;48;5;16", "38;2;85;85;255;48;2;0;0;0"},
    {10, 0, "1;92;40", "38;5;83;48;5;16", "38;2;85;255;85;48;2;0;0;0"},
    {11, 0, "1;96;40", "38;5;87;48;5;16", "38;2;85;255;255;48;2;0;0;0"},
    {12, 0, "1;91;40", "38;5;203;48;5;16", "38;2;255;85;85;48;2;0;0;0"},
    {13, 0, "1;95;40", "38;5;207;48;5;16", "38;2;255;85;255;48;2;0;0;0"},
    {14, 0, "1;93;40", "38;5;227;48;5;16", "38;2;255;255;85;48;2;0;0;0"},
    {15, 0, "1;97;40", "38;5;231;48;5;16", "38;2;255;255;255;48;2;0;0;0"},
};

TEST(ScreenRenderer, PcColoursInEachColourDepth) {
  for (const ColourCase& c : kColours) {
    ScreenImage img;
    for (auto& row : img.cells) row.fill(Cell{'x', c.fg, c.bg, false});
    const std::pair<ColourDepth, const char*> depths[] = {{ColourDepth::ansi16, c.ansi},
                                                          {ColourDepth::palette256, c.palette256},
                                                          {ColourDepth::truecolor, c.truecolor}};
    for (const auto& [depth, sgr] : depths) {
      const std::string out = ScreenRenderer(depth).frame(img);
      EXPECT_NE(out.find(std::string("\x1b[0;") + sgr + "mx"), std::string::npos)
          << int(c.fg) << "/" << int(c.bg) << " depth " << int(depth);
    }
  }
}

TEST(ScreenRenderer, OutsideTheGridIsGreyOnBlackInEachColourDepth) {
  const std::pair<ColourDepth, const char*> depths[] = {
      {ColourDepth::ansi16, "\x1b[0;37;40m\x1b[2J"},
      {ColourDepth::palette256, "\x1b[0;38;5;248;48;5;16m\x1b[2J"},
      {ColourDepth::truecolor, "\x1b[0;38;2;170;170;170;48;2;0;0;0m\x1b[2J"}};
  for (const auto& [depth, clear] : depths)
    EXPECT_EQ(ScreenRenderer(depth).frame(blank_image()).rfind(clear, 0), 0u) << int(depth);
}

TEST(ScreenRenderer, BlinkOnAndOff) {
  ScreenImage img = blank_image();
  ScreenRenderer r = shown(img);
  img.cells[0][0] = Cell{'*', 7, 1, true};
  EXPECT_EQ(r.frame(img), "\x1b[H\x1b[5m*");
  img.cells[0][0].blink = false;
  EXPECT_EQ(r.frame(img), "\x1b[H\x1b[25m*");
}

// A blank keeps its own foreground on the terminal, so that the terminal
// holds the screen's colours; bold does not matter on it but under the cursor.
TEST(ScreenRenderer, BlanksKeepTheirOwnColours) {
  ScreenImage img = blank_image(7, 2);
  ScreenRenderer r = shown(img);
  img.cells[3][3].fg = 12;  // another foreground on a blank
  EXPECT_EQ(r.frame(img), "\x1b[4;4H\x1b[91m ");
  img.cells[3][4].bg = 4;  // its own grey foreground again, on red
  EXPECT_EQ(r.frame(img), "\x1b[37;41m ");
  EXPECT_EQ(r.frame(img), "");
  img.cursor_visible = true;  // under the cursor in bold, as bright text would be
  img.cursor_row = 4;
  img.cursor_col = 4;
  EXPECT_EQ(r.frame(img), "\x1b[4;4H\x1b[1;91;42m \x1b[4;4H\x1b[?25h");
}

// Where the terminal erases in the current background, a row drawn anew on
// a blank background is erased first and only its marks drawn.
TEST(ScreenRenderer, ErasesTheRestOfARowWhereThatPays) {
  ScreenImage img = blank_image(14, 0);
  ScreenRenderer r;
  r.set_erase_in_colour(true);
  r.frame(img);
  r.invalidate();
  img.cells[9][4] = Cell{'P', 11, 0, false};
  img.cells[9][40] = Cell{'E', 5, 0, false};
  const std::string out = r.frame(img);
  EXPECT_NE(out.find("\x1b[10H\x1b[K    \x1b[1;96mP\x1b[35C\x1b[22;35mE"), std::string::npos)
      << out;
  Terminal t;
  t.feed(out);
  EXPECT_EQ(t.differences(img), "");
  // The erase starts where it pays: at the blanks of the row's end, not at
  // the text before the blanks in another colour that are right already.
  for (int col = 41; col <= kCols; ++col) img.cells[11][col - 1] = Cell{'x', 5, 0, false};
  t.feed(r.frame(img));
  for (int col = 41; col <= kCols; ++col) img.cells[11][col - 1] = Cell{' ', 5, 0, false};
  text(img, 12, 1, "Name", 14, 0);
  const std::string erased = r.frame(img);
  EXPECT_NE(erased.find("Name\x1b[36C\x1b[35m\x1b[K"), std::string::npos) << erased;
  t.feed(erased);
  EXPECT_EQ(t.differences(img), "");
  ScreenRenderer plain;  // no erasing where the terminal may erase in its own colours
  plain.frame(img);
  plain.invalidate();
  EXPECT_EQ(plain.frame(img).find("\x1b[K"), std::string::npos);
}

// With UTF-8 the blocks go out as themselves, so that the terminal holds the
// text the screen shows: no half block as the other half, no full block as a
// space.
TEST(ScreenRenderer, BlocksGoOutAsThemselvesInUtf8) {
  ScreenImage img = blank_image(7, 0);
  ScreenRenderer r(ColourDepth::palette256);
  r.frame(img);
  text(img, 1, 1, "\xdb\xdc\xdb", 2, 0);
  EXPECT_EQ(r.frame(img), "\x1b[H\x1b[38;5;34m\xe2\x96\x88\xe2\x96\x84\xe2\x96\x88");
}

TEST(ScreenRenderer, RegionScrollUsesTheTerminalsScrolling) {
  ScreenImage img = blank_image(7, 0);
  for (int row = 3; row <= 24; ++row) text(img, row, 1, "Line " + std::to_string(row), 10, 0);
  ScreenRenderer r = shown(img);
  Terminal t;
  t.feed(ScreenRenderer().frame(img));
  scroll(img, 3, 24, Cell{' ', 7, 0, false});
  text(img, 24, 1, "New line", 14, 0);
  r.scrolled(3, 24);
  const std::string out = r.frame(img);
  EXPECT_EQ(out.rfind("\x1b[3;24r\x1b[24H\n\x1b[r", 0), 0u) << out;
  EXPECT_EQ(out.find("\x1b[3H"), std::string::npos) << "rows above the new one not repainted";
  EXPECT_LT(out.size(), 150u);
  t.feed(out);
  EXPECT_EQ(t.differences(img), "");
}

TEST(ScreenRenderer, ScrollsBeforeOneFrameGoOutInOrder) {
  ScreenImage img = blank_image();
  for (int row = 1; row <= 25; ++row)  // rows that cost more to draw anew than to scroll
    text(img, row, 1, std::string(60, char('a' + row)) + std::to_string(row), 7, 1);
  ScreenRenderer r;
  Terminal t;
  t.feed(r.frame(img));
  r.bell();
  for (auto [top, bottom] : {std::pair{5, 20}, {5, 20}, {1, 25}, {10, 11}}) {
    scroll(img, top, bottom, Cell{' ', 7, 1, false});
    r.scrolled(top, bottom);
  }
  const std::string out = r.frame(img);
  EXPECT_NE(out.find("\x1b[5;20r\x1b[20H\n\n\x1b[r"), std::string::npos) << "same region joined";
  t.feed(out);
  EXPECT_EQ(t.differences(img), "");
  EXPECT_EQ(t.bells, 1);
}

// A page that scrolls in whole (a chart's next page) over one much like it
// goes out as the cells that differ, overwritten in place.
TEST(ScreenRenderer, NewPageOverwrittenInPlaceWhereThatCostsLess) {
  ScreenImage img = blank_image(14, 0);
  auto page = [&](int first_day) {
    for (int row = 3; row <= 24; ++row) {
      img.cells[row - 1].fill(Cell{' ', 14, 0, false});
      text(img, row, 1, "Day " + std::to_string(first_day + row), 14, 0);
      text(img, row, 30 + (first_day + row) % 20, "P", 11, 0);
    }
  };
  page(0);
  ScreenRenderer r;
  Terminal t;
  t.feed(r.frame(img));
  page(21);
  for (int n = 0; n < 21; ++n) r.scrolled(3, 24);
  r.bell();
  const std::string out = r.frame(img);
  EXPECT_EQ(out.find('\n'), std::string::npos) << out;
  t.feed(out);
  EXPECT_EQ(t.differences(img), "");
  EXPECT_EQ(t.bells, 1);
}

TEST(ScreenRenderer, InvalidateRepaintsEverything) {
  ScreenImage img = blank_image();
  text(img, 12, 30, "\xc9\xcd\xcd\xbb", 15, 1);
  ScreenRenderer r = shown(img);
  r.bell();
  r.scrolled(2, 10);
  r.invalidate();
  Terminal t;  // shows anything
  const std::string out = r.frame(img);
  t.feed(out);
  EXPECT_EQ(t.differences(img), "");
  EXPECT_EQ(out.find("r"), std::string::npos) << "dropped scroll";
  EXPECT_EQ(t.bells, 1);
}

TEST(ScreenRenderer, PrimedWithWhatTheTerminalShowsDrawsNothing) {
  ScreenImage img = blank_image();
  text(img, 25, 60, "continued", 14, 1);
  ScreenRenderer before = shown(img);
  ScreenRenderer after;
  after.prime(before.shadow());
  EXPECT_EQ(after.frame(img), "\x1b[?25l");  // only the cursor state, which is unknown
  img.cells[24][79].ch = 'Z';                // the last cell of the screen
  EXPECT_EQ(after.frame(img), "\x1b[25;80H\x1b[0;37;44mZ");
}

TEST(ScreenRenderer, PcSymbolsAreFollowedByAnExplicitMove) {
  ScreenImage img = blank_image();
  ScreenRenderer r = shown(img);
  text(img, 1, 1, "\x03\x03", 14, 1);
  EXPECT_EQ(r.frame(img), "\x1b[H\x1b[1;93m\xe2\x99\xa5\x1b[1;2H\xe2\x99\xa5");
  ScreenRenderer seven_bits(ColourDepth::ansi16, Charset::ascii);
  seven_bits.frame(blank_image());
  EXPECT_EQ(seven_bits.frame(img), "\x1b[H\x1b[1;93m**") << "no doubt about the width of '*'";
}

// Random drawing, scrolling and cursor changes: the terminal always ends up
// showing the image.
TEST(ScreenRenderer, TerminalAlwaysShowsTheImage) {
  for (ColourDepth depth : {ColourDepth::ansi16, ColourDepth::palette256, ColourDepth::truecolor})
    for (Charset charset : {Charset::utf8, Charset::ascii}) {
      std::mt19937 rng(45 + unsigned(depth) + 7 * unsigned(charset));
      auto pick = [&](int n) { return int(rng() % unsigned(n)); };
      ScreenImage img = blank_image();
      ScreenRenderer r(depth, charset);
      r.set_erase_in_colour(true);
      Terminal t(depth, charset);
      probe_repeats(r, t);
      for (int step = 0; step < 400; ++step) {
        const int what = pick(10);
        static constexpr uint8_t kBlocks[] = {' ', 219, 220, 223, 221, 222};
        const int kind = pick(6);
        const uint8_t ch = kind == 0 ? ' ' : kind == 1 ? kBlocks[pick(6)] : uint8_t(pick(256));
        const Cell c{ch, uint8_t(pick(16)), uint8_t(pick(8)), pick(6) == 0};
        if (what < 5) {
          for (int n = pick(30); n >= 0; --n) img.cells[pick(kRows)][pick(kCols)] = c;
        } else if (what < 7) {
          const int row = pick(kRows), from = pick(kCols);
          for (int col = from; col < std::min(kCols, from + pick(40)); ++col)
            img.cells[row][col] = c;
        } else if (what < 9) {
          const int top = 1 + pick(kRows), bottom = top + pick(kRows - top + 1);
          for (int n = pick(3); n >= 0; --n) {
            scroll(img, top, bottom, Cell{' ', c.fg, c.bg, false});
            r.scrolled(top, bottom);
          }
        } else {
          img.cursor_visible = pick(2) == 0;
          img.cursor_row = 1 + pick(kRows);
          img.cursor_col = 1 + pick(kCols);
        }
        t.feed(r.frame(img));
        ASSERT_EQ(t.differences(img), "")
            << "step " << step << " depth " << int(depth) << " charset " << int(charset);
      }
    }
}

TEST(ScreenRenderer, LineDrawingSetOnlyAroundLinesAndBoxes) {
  ScreenImage img = blank_image();
  ScreenRenderer r(ColourDepth::ansi16, Charset::ascii);
  r.frame(img);
  text(img, 1, 1, "\xc9\xcd\xbb-Box-\xb3\x82", 7, 1);
  EXPECT_EQ(r.frame(img), "\x1b[H\x1b(0lqk\x1b(B-Box-\x1b(0x\x1b(Be");
  text(img, 2, 1, "\xba", 7, 1);
  EXPECT_EQ(r.frame(img), "\x1b[2H\x1b(0x\x1b(B") << "back to text at the end of a frame";
  ScreenRenderer utf8;
  utf8.frame(blank_image());
  EXPECT_EQ(utf8.frame(img).find("\x1b("), std::string::npos);
}

// The stored screens one after the other, as the programs show them: in each
// colour depth and character set the terminal shows each screen whole, with
// nothing of the screen before left behind, and without UTF-8 no byte above
// 0x7F. Read back, both character sets give the same text: ASCII the same,
// lines and boxes as lines and boxes.
TEST(ScreenRenderer, EveryStoredScreenInBothCharacterSets) {
  const auto screens = test::golden_screens();
  ASSERT_GT(screens.size(), 40u);
  // tmux's entry (no bce; REP), xterm's (bce, REP) and urxvt's (bce, REP
  // accepted and ignored), whatever the entry says about REP.
  struct Kind {
    const char* name;
    bool erases_in_colour, carries_out_rep;
  };
  for (const Kind kind :
       {Kind{"tmux", false, true}, Kind{"xterm", true, true}, Kind{"urxvt", true, false}})
    for (ColourDepth depth :
         {ColourDepth::ansi16, ColourDepth::palette256, ColourDepth::truecolor}) {
      SCOPED_TRACE(kind.name);
      ScreenRenderer utf8(depth, Charset::utf8), ascii(depth, Charset::ascii);
      Terminal shows_utf8(depth, Charset::utf8), shows_ascii(depth, Charset::ascii);
      for (auto [r, t] : {std::pair{&utf8, &shows_utf8}, std::pair{&ascii, &shows_ascii}}) {
        r->set_erase_in_colour(kind.erases_in_colour);
        t->carries_out_rep = kind.carries_out_rep;
        probe_repeats(*r, *t);
      }
      for (const auto& [name, img] : screens) {
        shows_utf8.feed(utf8.frame(img));
        const std::string seven = ascii.frame(img);
        shows_ascii.feed(seven);
        ASSERT_EQ(shows_utf8.differences(img), "") << name << " depth " << int(depth);
        ASSERT_EQ(shows_ascii.differences(img), "") << name << " depth " << int(depth);
        ASSERT_TRUE(std::all_of(seven.begin(), seven.end(), [](char b) {
          return uint8_t(b) < 0x80;
        })) << name;
        auto box = [](uint32_t g) { return g >= 0x2500 && g <= 0x257F; };
        for (int r = 0; r < kRows; ++r)
          for (int c = 0; c < kCols; ++c) {
            const uint32_t u = shows_utf8.cells[r][c].glyph, a = shows_ascii.cells[r][c].glyph;
            const bool same_text = u < 0x80 ? a == u : !box(u) || box(a);
            ASSERT_TRUE(same_text) << name << " row " << r + 1 << " col " << c + 1;
          }
      }
    }
}

// Without UTF-8, a row that ends in the line-drawing set and a next row that
// begins with an erase: the text after the erase is text again.
TEST(ScreenRenderer, TextAfterAnEraseIsNotLineDrawing) {
  ScreenImage img = blank_image(7, 0);
  ScreenRenderer r(ColourDepth::ansi16, Charset::ascii);
  r.set_erase_in_colour(true);
  Terminal t(ColourDepth::ansi16, Charset::ascii);
  text(img, 23, 1, std::string(80, 'x'), 7, 0);
  t.feed(r.frame(img));
  img.cells[22].fill(Cell{' ', 7, 0, false});
  text(img, 22, 70, "\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4", 7, 0);
  text(img, 23, 1, "(ESC)ape = Main Menu", 7, 0);
  const std::string out = r.frame(img);
  EXPECT_NE(out.find("\x1b[K"), std::string::npos) << out;
  EXPECT_LT(out.rfind("\x1b(B"), out.find("(ESC)")) << out;
  t.feed(out);
  EXPECT_EQ(t.differences(img), "");
}

// REP goes out only after the terminal has shown that it carries it out: the
// probe's repeat moved its cursor on. After a program switch the probe draws
// two cells alike as the terminal shows them.
TEST(ScreenRenderer, RepeatsOnlyWhereTheTerminalCarriesThemOut) {
  ScreenImage img = blank_image(7, 0);
  text(img, 5, 1, "============", 2, 0);
  for (const bool carries_out : {true, false}) {
    ScreenRenderer r;
    Terminal t;
    t.carries_out_rep = carries_out;
    EXPECT_EQ(r.frame(img).find("\x1b[11b"), std::string::npos) << "not before the answer";
    ScreenRenderer next;
    next.prime(r.shadow());
    t.feed(ScreenRenderer().frame(img));
    probe_repeats(next, t);
    EXPECT_EQ(t.differences(img), "");
    EXPECT_EQ(t.reports.back(), (std::pair{2, carries_out ? 3 : 2}));
    img.cells[4].fill(Cell{' ', 7, 0, false});
    text(img, 5, 1, "------------", 2, 0);
    const std::string out = next.frame(img);
    EXPECT_EQ(out.find("\x1b[11b") != std::string::npos, carries_out) << out;
    t.feed(out);
    EXPECT_EQ(t.differences(img), "") << carries_out;
    text(img, 5, 1, "============", 2, 0);
  }
}

// Where the terminal has REP, a run of cells that go out alike is one glyph
// and a repeat, when that is shorter; the cursor's cell is never in a run,
// and a glyph of more than one byte is never repeated (tmux repeats nothing
// after one).
TEST(ScreenRenderer, RunsGoOutAsOneGlyphAndARepeat) {
  struct Case {
    const char* text;
    const char* out;
  };
  const Case cases[] = {
      {"\xdb\xdb\xdb\xdb\xdb",
       "\x1b[H\x1b[32m\xe2\x96\x88\xe2\x96\x88\xe2\x96\x88\xe2\x96\x88\xe2\x96\x88"},
      {"\xcd\xcd\xcd\xcd\xcd\xcd",
       "\x1b[H\x1b[32m\xe2\x95\x90\xe2\x95\x90\xe2\x95\x90\xe2\x95\x90\xe2\x95"
       "\x90\xe2\x95\x90"},
      {"======", "\x1b[H\x1b[32m=\x1b[5b"},
      {"=====", "\x1b[H\x1b[32m====="},
  };
  for (const Case& c : cases) {
    ScreenImage img = blank_image(7, 0);
    ScreenRenderer r;
    r.set_repeats(true);
    r.frame(img);
    text(img, 1, 1, c.text, 2, 0);
    const std::string out = r.frame(img);
    EXPECT_EQ(out, c.out) << c.text;
    Terminal t;
    t.feed(ScreenRenderer().frame(blank_image(7, 0)));
    t.feed(out);
    EXPECT_EQ(t.differences(img), "") << c.text;
  }
}

// Without UTF-8 a full block goes out as a space on its colour (a blinking one
// as a glyph); with UTF-8 as the block itself.
TEST(ScreenRenderer, FullBlockAsASpaceOnItsColourWithoutUtf8) {
  struct Case {
    ColourDepth depth;
    Charset charset;
    uint8_t fg;
    bool blink;
    const char* out;
  };
  using enum ColourDepth;
  const Case cases[] = {
      {ansi16, Charset::utf8, 1, false, "\x1b[H\x1b[34m\xe2\x96\x88"},
      {ansi16, Charset::ascii, 6, false, "\x1b[H\x1b[43m "},
      {ansi16, Charset::utf8, 9, false, "\x1b[H\x1b[94m\xe2\x96\x88"},
      {ansi16, Charset::ascii, 9, false, "\x1b[H\x1b[104m "},
      {ansi16, Charset::utf8, 1, true, "\x1b[H\x1b[5;34m\xe2\x96\x88"},
      {ansi16, Charset::ascii, 1, true, "\x1b[H\x1b[5;34m#"},
      {palette256, Charset::utf8, 9, false, "\x1b[H\x1b[38;5;63m\xe2\x96\x88"},
      {palette256, Charset::ascii, 15, false, "\x1b[H\x1b[48;5;231m "},
      {truecolor, Charset::utf8, 6, false, "\x1b[H\x1b[38;2;170;85;0m\xe2\x96\x88"},
  };
  for (const Case& c : cases) {
    ScreenImage img = blank_image(7, 0);
    ScreenRenderer r(c.depth, c.charset);
    r.frame(img);
    img.cells[0][0] = Cell{219, c.fg, 0, c.blink};
    EXPECT_EQ(r.frame(img), c.out) << int(c.depth) << " " << int(c.charset) << " fg " << int(c.fg);
  }
}

// In the 16 colours bright text is also bold, so a highlight shows where the
// terminal's bright and plain shades are close; the other depths send the
// colour alone.
TEST(ScreenRenderer, BrightForegroundsBoldInSixteenColours) {
  const std::pair<ColourDepth, const char*> depths[] = {
      {ColourDepth::ansi16, "\x1b[H\x1b[0;1;97;40mF\x1b[22;37mile"},
      {ColourDepth::palette256, "\x1b[H\x1b[0;38;5;231;48;5;16mF\x1b[38;5;248mile"},
      {ColourDepth::truecolor,
       "\x1b[H\x1b[0;38;2;255;255;255;48;2;0;0;0mF\x1b[38;2;170;170;170mile"}};
  for (const auto& [depth, out] : depths) {
    ScreenImage img = blank_image(7, 0);
    ScreenRenderer r(depth);
    r.frame(img);
    r.invalidate();
    text(img, 1, 1, "File", 7, 0);
    img.cells[0][0].fg = 15;
    EXPECT_NE(r.frame(img).find(out), std::string::npos) << int(depth);
  }
}

}  // namespace
}  // namespace kv
