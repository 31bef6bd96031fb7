#include "platform/screen_renderer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace kv {
namespace {

// A terminal as the renderer expects it (autowrap off), understanding only
// what the renderer may send; anything else is recorded as an error.
struct Terminal {
  static constexpr uint8_t kUnknownBg = 99;  // cells the terminal filled on its own
  Cell cells[kRows][kCols];
  int row = 1, col = 1, top = 1, bottom = kRows;
  bool region_set = false, cursor_shown = true;
  Cell pen{' ', 7, 0, false};
  int bells = 0;
  std::vector<std::string> errors;

  Terminal() { fill(Cell{'?', 7, kUnknownBg, false}); }
  void fill(Cell c) {
    for (auto& r : cells)
      for (Cell& x : r) x = c;
  }

  static int pc_colour(int ansi) {
    static constexpr int kPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return kPc[ansi];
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
    for (std::size_t i = 0; i < p.size(); ++i) {
      const int v = p[i];
      if (v == 0)
        pen = Cell{' ', 7, 0, false};
      else if (v == 5)
        pen.blink = true;
      else if (v == 25)
        pen.blink = false;
      else if (v >= 30 && v <= 37)
        pen.fg = uint8_t(pc_colour(v - 30));
      else if (v >= 90 && v <= 97)
        pen.fg = uint8_t(8 + pc_colour(v - 90));
      else if (v >= 40 && v <= 47)
        pen.bg = uint8_t(pc_colour(v - 40));
      else if ((v == 38 || v == 48) && i + 4 < p.size() && p[i + 1] == 2) {
        const int c = vga_colour(p[i + 2], p[i + 3], p[i + 4]);
        if (c < 0 || (v == 48 && c > 7)) errors.push_back("odd colour");
        (v == 38 ? pen.fg : pen.bg) = uint8_t(c);
        i += 4;
      } else if ((v == 38 || v == 48) && i + 2 < p.size() && p[i + 1] == 5) {
        const int c = palette256_colour(p[i + 2]);
        if (c < 0 || (v == 48 && c > 7)) errors.push_back("odd colour");
        (v == 38 ? pen.fg : pen.bg) = uint8_t(c);
        i += 2;
      } else {
        errors.push_back("SGR " + std::to_string(v));
      }
    }
  }

  void scroll_up() {
    for (int r = top; r < bottom; ++r)
      for (int c = 0; c < kCols; ++c) cells[r - 1][c] = cells[r][c];
    for (Cell& x : cells[bottom - 1]) x = Cell{' ', 7, kUnknownBg, false};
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
    } else if (final_byte == 'J' && params == "2") {
      fill(Cell{' ', 7, kUnknownBg, false});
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
    const int ch = cp437_from_unicode(cp);
    if (ch < 0) errors.push_back("glyph " + std::to_string(cp));
    if (row < 1 || row > kRows || col < 1 || col > kCols) errors.push_back("off screen");
    Cell c = pen;
    c.ch = uint8_t(ch);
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
      } else {
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        uint32_t cp = n == 1 ? b : b & (0xFF >> (n + 1));
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (uint8_t(out[i + std::size_t(k)]) & 0x3F);
        put(cp);
        i += std::size_t(n);
      }
    }
  }

  // Differences between what it shows and the image (blanks compared by look).
  std::string differences(const ScreenImage& image) const {
    std::string d;
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c) {
        Cell want = image.cells[r][c];
        if (want.ch == 0 || want.ch == 255) want.ch = ' ';
        if (!looks_same(cells[r][c], want))
          d += "(" + std::to_string(r + 1) + "," + std::to_string(c + 1) + ") ";
      }
    if (image.cursor_visible != cursor_shown) d += "cursor visibility ";
    if (image.cursor_visible && (row != image.cursor_row || col != image.cursor_col))
      d += "cursor position ";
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
}

TEST(ScreenRenderer, UnchangedFrameSendsNothing) {
  ScreenImage img = blank_image();
  text(img, 3, 5, "Hello \xdb\xdb", 14, 1);
  ScreenRenderer r = shown(img);
  EXPECT_EQ(r.frame(img), "");
  img.cursor_visible = true;
  img.cursor_row = 10;
  img.cursor_col = 20;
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
  EXPECT_EQ(r.frame(img), "\x1b[5;10H\x1b[97mX");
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
    {8, 0, "90;40", "38;5;240;48;5;16", "38;2;85;85;85;48;2;0;0;0"},
    {9, 0, "94;40", "38;5;63;48;5;16", "38;2;85;85;255;48;2;0;0;0"},
    {10, 0, "92;40", "38;5;83;48;5;16", "38;2;85;255;85;48;2;0;0;0"},
    {11, 0, "96;40", "38;5;87;48;5;16", "38;2;85;255;255;48;2;0;0;0"},
    {12, 0, "91;40", "38;5;203;48;5;16", "38;2;255;85;85;48;2;0;0;0"},
    {13, 0, "95;40", "38;5;207;48;5;16", "38;2;255;85;255;48;2;0;0;0"},
    {14, 0, "93;40", "38;5;227;48;5;16", "38;2;255;255;85;48;2;0;0;0"},
    {15, 0, "97;40", "38;5;231;48;5;16", "38;2;255;255;255;48;2;0;0;0"},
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

TEST(ScreenRenderer, BlanksKeepTheirOwnColours) {
  ScreenImage img = blank_image(7, 2);
  ScreenRenderer r = shown(img);
  img.cells[3][3].fg = 12;  // another foreground on a blank
  EXPECT_EQ(r.frame(img), "\x1b[4;4H\x1b[91m ");
  img.cells[3][4].bg = 4;  // its own grey foreground again, on red
  EXPECT_EQ(r.frame(img), "\x1b[37;41m ");
  EXPECT_EQ(r.frame(img), "");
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
  for (int row = 1; row <= 25; ++row) text(img, row, 1, "Row " + std::to_string(row), 7, 1);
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
  text(img, 1, 1, "\x03\x03", 12, 1);
  EXPECT_EQ(r.frame(img), "\x1b[H\x1b[91m\xe2\x99\xa5\x1b[1;2H\xe2\x99\xa5");
}

// Random drawing, scrolling and cursor changes: the terminal always ends up
// showing the image.
TEST(ScreenRenderer, TerminalAlwaysShowsTheImage) {
  for (ColourDepth depth : {ColourDepth::ansi16, ColourDepth::palette256, ColourDepth::truecolor}) {
    std::mt19937 rng(45 + unsigned(depth));
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    ScreenImage img = blank_image();
    ScreenRenderer r(depth);
    Terminal t;
    for (int step = 0; step < 400; ++step) {
      const int what = pick(10);
      const Cell c{uint8_t(pick(4) == 0 ? ' ' : pick(256)), uint8_t(pick(16)), uint8_t(pick(8)),
                   pick(6) == 0};
      if (what < 5) {
        for (int n = pick(30); n >= 0; --n) img.cells[pick(kRows)][pick(kCols)] = c;
      } else if (what < 7) {
        const int row = pick(kRows), from = pick(kCols);
        for (int col = from; col < std::min(kCols, from + pick(40)); ++col) img.cells[row][col] = c;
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
      ASSERT_EQ(t.differences(img), "") << "step " << step << " depth " << int(depth);
    }
  }
}

}  // namespace
}  // namespace kv
