#include "platform/terminal_colours.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "support/temp_dir.h"
#include "ui/palette.h"

namespace kv {
namespace {

using test::TempDir;

std::string le(int value, int width) {
  std::string s;
  for (int k = 0; k < width; ++k) s += char((unsigned(value) >> (8 * k)) & 0xFF);
  return s;
}

// A compiled terminfo entry: the names, `bools` boolean capabilities, then
// the numbers (the colour count is number 13), in 16-bit or 32-bit form.
std::string terminfo_entry(const std::string& names, int bools, int colours, bool wide = false) {
  const int width = wide ? 4 : 2;
  std::string e = le(wide ? 01036 : 0432, 2) + le(int(names.size()) + 1, 2) + le(bools, 2) +
                  le(15, 2) + le(0, 2) + le(0, 2);
  e += names + '\0';
  e += std::string(std::size_t(bools), '\1');
  if (e.size() % 2) e += '\0';
  for (int i = 0; i < 15; ++i) e += le(i == 13 ? colours : 80, width);
  return e;
}

// TERMINFO pointing at a directory of entries made here, for a while.
class TerminfoDir {
 public:
  TerminfoDir() {
    if (const char* t = std::getenv("TERMINFO")) saved_ = t;
    ::setenv("TERMINFO", dir_.path().c_str(), 1);
  }
  ~TerminfoDir() {
    if (saved_)
      ::setenv("TERMINFO", saved_->c_str(), 1);
    else
      ::unsetenv("TERMINFO");
  }
  void add(const std::string& subdir, const std::string& name, const std::string& bytes) {
    ::mkdir(subdir.c_str(), 0755);
    dir_.write(subdir + "/" + name, bytes);
  }

 private:
  TempDir dir_;
  std::optional<std::string> saved_;
};

TEST(TerminalColours, DepthForEachTermAndColorterm) {
  TerminfoDir terminfo;
  terminfo.add("x", "xterm", terminfo_entry("xterm|xterm terminal emulator", 38, 8));
  terminfo.add("k", "kv-direct", terminfo_entry("kv-direct", 3, 1 << 24, true));
  terminfo.add("6b", "kv-hex", terminfo_entry("kv-hex", 0, 256));  // the hex directory form
  terminfo.add("k", "kv-mono", terminfo_entry("kv-mono", 1, -1));
  struct Case {
    const char* term;
    const char* colorterm;
    std::optional<ColourDepth> depth;
  };
  using enum ColourDepth;
  const Case cases[] = {
      {"xterm-256color", nullptr, palette256},
      {"xterm-256color", "", palette256},
      {"xterm-256color", "truecolor", truecolor},
      {"xterm-256color", "24bit", truecolor},
      {"xterm", "truecolor", truecolor},
      {"xterm", nullptr, ansi16},
      {"xterm", "yes", ansi16},
      {"screen-256color", nullptr, palette256},
      {"kv-direct", nullptr, palette256},
      {"kv-hex", nullptr, palette256},
      {"kv-mono", nullptr, ansi16},
      {"linux", nullptr, ansi16},
      {"no-such-terminal", nullptr, ansi16},
      {"dumb", "truecolor", std::nullopt},
      {"dumb", nullptr, std::nullopt},
      {"", "truecolor", std::nullopt},
      {nullptr, nullptr, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(colour_depth(c.term, c.colorterm, terminfo_facts(c.term ? c.term : "")), c.depth)
        << (c.term ? c.term : "unset") << " " << (c.colorterm ? c.colorterm : "unset");
}

TEST(TerminalColours, TerminfoColourCount) {
  TerminfoDir terminfo;
  const std::string good = terminfo_entry("kv-odd|names of odd length", 5, 256);
  terminfo.add("k", "kv-odd", good);
  terminfo.add("k", "kv-cut", good.substr(0, good.size() - 4));
  terminfo.add("k", "kv-few", good.substr(0, 6) + le(13, 2) + good.substr(8));  // no number 13
  terminfo.add("k", "kv-junk", "\x1e\x02" + std::string(40, '\xff'));
  ::mkdir("k/kv-dir", 0755);
  ::mkfifo("k/kv-fifo", 0644);  // never waited for
  struct Case {
    const char* term;
    int colours;
  };
  const Case cases[] = {{"kv-odd", 256},     {"kv-cut", -1}, {"kv-few", -1},
                        {"kv-junk", -1},     {"kv-dir", -1}, {"kv-fifo", -1},
                        {"../k/kv-odd", -1}, {".", -1},      {"", -1}};
  for (const Case& c : cases) EXPECT_EQ(terminfo_facts(c.term).colours, c.colours) << c.term;
}

TEST(TerminalColours, TerminfoEraseInTheBackgroundColour) {
  TerminfoDir terminfo;
  terminfo.add("k", "kv-bce", terminfo_entry("kv-bce", 29, 8));  // booleans up to bce, all set
  terminfo.add("k", "kv-few-bools", terminfo_entry("kv-few-bools", 28, 8));
  EXPECT_TRUE(terminfo_facts("kv-bce").erases_in_colour);
  EXPECT_FALSE(terminfo_facts("kv-few-bools").erases_in_colour);
  EXPECT_FALSE(terminfo_facts("no-such-terminal").erases_in_colour);
}

// REP only where the entry's repeat_char is xterm's, compiled as ncurses
// compiles it (in the current directory, which TERMINFO names).
TEST(TerminalColours, RepeatsWhereTheEntryHasXtermsRep) {
  TerminfoDir terminfo;
  {
    std::ofstream("entries.src") << "kv-rep|rep as xterm has it,\n"
                                    "\tcols#80, rep=%p1%c\\E[%p2%{1}%-%db,\n"
                                    "kv-other-rep|another rep,\n\tcols#80, rep=%p1%c%p2%c,\n"
                                    "kv-no-rep|none,\n\tcols#80, bce,\n";
  }
  ASSERT_EQ(std::system("tic -x -o . entries.src 2>/dev/null"), 0);
  EXPECT_TRUE(terminfo_facts("kv-rep").repeats);
  EXPECT_FALSE(terminfo_facts("kv-other-rep").repeats);
  EXPECT_FALSE(terminfo_facts("kv-no-rep").repeats);
  EXPECT_FALSE(terminfo_facts("no-such-terminal").repeats);
}

// How readable text is in the 16 colours, seen through two palettes that
// terminals draw them with.
struct ShownPalette {
  const char* name;
  uint32_t colours[16];  // ANSI order
  bool bold_brightens;   // bold turns SGR 30-37 into the bright colours (xterm's boldColors)
};

const ShownPalette kShownPalettes[] = {
    {"xterm",
     {0x000000, 0xCD0000, 0x00CD00, 0xCDCD00, 0x0000EE, 0xCD00CD, 0x00CDCD, 0xE5E5E5, 0x7F7F7F,
      0xFF0000, 0x00FF00, 0xFFFF00, 0x5C5CFF, 0xFF00FF, 0x00FFFF, 0xFFFFFF},
     true},
    {"VGA (Linux console)",
     {0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAAAA, 0x555555,
      0xFF5555, 0x55FF55, 0xFFFF55, 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF},
     true},
};

// The WCAG contrast ratios of a few pairs, worked out by hand.
TEST(TerminalColours, ContrastRatioAsWcagDefinesIt) {
  struct Case {
    uint32_t a, b;
    double ratio;
  };
  const Case cases[] = {
      {0xFFFFFF, 0x000000, 21.0},                                   // the most there is
      {0x000000, 0x000000, 1.0},                                    // the least
      {0x777777, 0xFFFFFF, 4.4781},                                 // just under WCAG's 4.5:1
      {0xFF0000, 0xFFFFFF, 3.9985}, {0xFFFF55, 0x0000AA, 12.4566},  // the VGA's yellow on blue
      {0xAAAAAA, 0x000000, 9.0396},                                 // the VGA's grey on black
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(contrast_ratio(c.a, c.b), c.ratio, 1e-4) << std::hex << c.a << " on " << c.b;
    EXPECT_DOUBLE_EQ(contrast_ratio(c.a, c.b), contrast_ratio(c.b, c.a));
  }
}

// Every text pair of the palette (a pair that keeps the background is
// written on any of them), in colour and in monochrome, reads in the 16
// colours at least 0.9 times as well as on the VGA, and at least 3:1 where
// the VGA pair has more; in xterm's default shades and in the VGA's.
TEST(TerminalColours, SixteenColourPairsReadAsOnThePc) {
  int checked = 0;
  for (const palette::PaletteEntry& n : palette::kEntries) {
    if (!n.text) continue;
    for (const Pair& p : {n.scheme.colour, n.scheme.mono}) {
      ASSERT_GE(p.fg, 0) << n.name << ": a text pair";
      const int fg = p.fg & 15;
      for (int bg = 0; bg < 8; ++bg) {
        if (p.bg >= 0 && bg != (p.bg & 7)) continue;
        const double vga = contrast_ratio(vga_rgb(fg), vga_rgb(bg));
        const double needed = vga > 3 ? 3 : 0.9 * vga;
        const AnsiPair a = ansi16_pair(fg, bg);
        for (const ShownPalette& shown : kShownPalettes) {
          const bool bold = fg >= 8;
          const int shown_fg = bold && shown.bold_brightens && a.fg < 8 ? a.fg + 8 : a.fg;
          const double got = contrast_ratio(shown.colours[shown_fg], shown.colours[a.bg]);
          EXPECT_GE(got, needed - 1e-9)
              << n.name << " " << fg << " on " << bg << " as ANSI " << a.fg << " on " << a.bg
              << " in " << shown.name << " palette (VGA " << vga << ")";
          ++checked;
        }
      }
    }
  }
  EXPECT_GT(checked, 100);
}

// The pairs the ANSI shades would spoil, and what they become.
TEST(TerminalColours, SixteenColourPairsMappedAnew) {
  struct Case {
    int fg, bg;
    AnsiPair shown;
  };
  const Case cases[] = {
      {15, 7, {8, 7}},   // the menu's title letters: dark grey (bold) on the grey box
      {15, 2, {15, 0}},  // the green title boxes: white on black
      {15, 3, {15, 0}},  // the name list's hot letters on its cyan command line
      {15, 1, {15, 4}},  // unchanged: white on blue
      {0, 7, {0, 7}},    // unchanged: black on grey
      {14, 0, {11, 0}},  // unchanged: yellow on black
      {6, 0, {3, 0}},    // unchanged: brown on black
  };
  for (const Case& c : cases) EXPECT_EQ(ansi16_pair(c.fg, c.bg), c.shown) << c.fg << " on " << c.bg;
}

}  // namespace
}  // namespace kv
