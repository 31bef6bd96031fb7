#include "platform/terminal_colours.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kv {

namespace {

// Indexed in PC order, where bit 0 is blue, bit 1 green, bit 2 red and bit 3 bright.
constexpr uint32_t kVga[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// xterm's default 16 colours; st and urxvt draw the same grey.
constexpr uint32_t kXterm16[16] = {
    0x000000, 0xCD0000, 0x00CD00, 0xCDCD00, 0x0000EE, 0xCD00CD, 0x00CDCD, 0xE5E5E5,
    0x7F7F7F, 0xFF0000, 0x00FF00, 0xFFFF00, 0x5C5CFF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

// PC colour order (black, blue, green, cyan, red, magenta, brown, grey) in ANSI order.
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr int ansi_of_pc(int pc) {
  return kAnsiOfPc[pc & 7] + (pc & 8);
}

// What a terminal with the VGA palette (the Linux console) shows for ANSI colour `ansi`.
constexpr uint32_t vga_shade_of_ansi(int ansi) {
  return kVga[kAnsiOfPc[ansi & 7] + (ansi & 8)];  // the order is its own inverse
}

// Undoes the sRGB curve for the lowest byte of its argument, giving 0 to 1. The mask lets callers
// pass a whole colour shifted right, without cutting out the channel.
double linear(uint32_t channel) {
  const double c = double(channel & 0xFF) / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(uint32_t rgb) {
  return 0.2126 * linear(rgb >> 16) + 0.7152 * linear(rgb >> 8) + 0.0722 * linear(rgb);
}

// How far apart two colours look (CIE 1976 distance in L*a*b*).
double colour_distance(uint32_t a, uint32_t b) {
  auto lab = [](uint32_t rgb) {
    const double r = linear(rgb >> 16), g = linear(rgb >> 8), bl = linear(rgb);
    // The cube root is replaced by a straight line near zero, as L*a*b* defines it, so that dark
    // colours do not spread too far apart.
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    const double x = f((0.4124 * r + 0.3576 * g + 0.1805 * bl) / 0.95047);
    const double y = f(0.2126 * r + 0.7152 * g + 0.0722 * bl);
    const double z = f((0.0193 * r + 0.1192 * g + 0.9505 * bl) / 1.08883);
    return std::array<double, 3>{116 * y - 16, 500 * (x - y), 200 * (y - z)};
  };
  const auto p = lab(a), q = lab(b);
  return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

// The contrast a PC pair must keep in the ANSI colours.
double contrast_needed(int pc_fg, int pc_bg) {
  const double vga = contrast_ratio(kVga[pc_fg], kVga[pc_bg]);
  // A ratio of 2 on the PC asks for 1.8 here. Equal colours have ratio 1 and ask for 0.9, so text
  // hidden on the PC passes as it is and stays hidden.
  return vga > 3 ? 3 : 0.9 * vga;
}

// The terminal's real palette is not known, so a pair must pass in both xterm's shades and the VGA
// ones.
bool reads_well(int fg, int bg, double needed) {
  return contrast_ratio(kXterm16[fg], kXterm16[bg]) >= needed &&
         contrast_ratio(vga_shade_of_ansi(fg), vga_shade_of_ansi(bg)) >= needed;
}

// Tries the direct translation first, then another foreground on the same background, and only
// then changes both. If nothing passes, the direct translation is returned.
AnsiPair readable_pair(int pc_fg, int pc_bg) {
  const AnsiPair same{ansi_of_pc(pc_fg), ansi_of_pc(pc_bg)};
  const double needed = contrast_needed(pc_fg, pc_bg);
  if (reads_well(same.fg, same.bg, needed)) return same;
  const int first_fg = pc_fg >= 8 ? 8 : 0;  // a bright foreground stays bright (and bold)
  AnsiPair best = same;
  double best_distance = INFINITY;
  auto consider = [&](int fg, int bg, double distance) {
    // The strict comparison keeps the first of equally near candidates, and the cheap distance
    // test spares the contrast work for those that cannot win.
    if (distance < best_distance && reads_well(fg, bg, needed)) {
      best = {fg, bg};
      best_distance = distance;
    }
  };
  for (int fg = first_fg; fg < 16; ++fg)
    consider(fg, same.bg, colour_distance(kVga[pc_fg], kXterm16[fg]));
  // Still infinite means no foreground read well on this background.
  if (best_distance < INFINITY) return best;
  for (int fg = first_fg; fg < 16; ++fg)
    for (int bg = 0; bg < 8; ++bg)
      consider(
          fg, bg,
          colour_distance(kVga[pc_fg], kXterm16[fg]) + colour_distance(kVga[pc_bg], kXterm16[bg]));
  return best;
}

// Entries 16-231 of the 256-colour palette are a 6x6x6 cube of these levels;
// 232-255 a grey ramp from 8 in steps of 10.
constexpr int kCubeLevels[6] = {0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};

constexpr uint32_t palette256_rgb(int index) {
  if (index >= 232) {
    const uint32_t v = uint32_t(8 + 10 * (index - 232));
    return v << 16 | v << 8 | v;
  }
  const int i = index - 16;
  return uint32_t(kCubeLevels[i / 36]) << 16 | uint32_t(kCubeLevels[i / 6 % 6]) << 8 |
         uint32_t(kCubeLevels[i % 6]);
}

constexpr int distance(uint32_t a, uint32_t b) {
  int sum = 0;
  for (int shift : {16, 8, 0}) {
    const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
    sum += d * d;
  }
  return sum;
}

constexpr int nearest_entry(uint32_t rgb) {
  int best = 16;
  for (int i = 17; i < 256; ++i)
    if (distance(palette256_rgb(i), rgb) < distance(palette256_rgb(best), rgb)) best = i;
  return best;
}

// Worked out when the program is built: the nearest 256-colour entries of
// the PC colours.
constexpr std::array<int, 16> kPalette256 = [] {
  std::array<int, 16> t{};
  for (int i = 0; i < 16; ++i) t[std::size_t(i)] = nearest_entry(kVga[i]);
  return t;
}();

// readable_pair of every PC pair, background by background (the tests hold
// the two together): a table, so that no start-up pays for the contrasts.
// clang-format off
constexpr std::array<AnsiPair, 128> kAnsi16Pairs = {{
    // on 0
    {0, 0}, {4, 0}, {2, 0}, {6, 0}, {1, 0}, {5, 0}, {3, 0}, {7, 0},
    {8, 0}, {12, 0}, {10, 0}, {14, 0}, {9, 0}, {13, 0}, {11, 0}, {15, 0},
    // on 1
    {0, 4}, {4, 4}, {2, 4}, {6, 4}, {1, 4}, {5, 4}, {3, 4}, {7, 4},
    {8, 4}, {13, 4}, {10, 4}, {14, 4}, {15, 4}, {15, 4}, {11, 4}, {15, 4},
    // on 2
    {0, 2}, {4, 2}, {2, 2}, {6, 2}, {1, 2}, {5, 2}, {1, 2}, {7, 2},
    {15, 2}, {12, 2}, {15, 2}, {14, 0}, {9, 2}, {13, 2}, {11, 0}, {15, 0},
    // on 3
    {0, 6}, {4, 6}, {2, 6}, {6, 6}, {1, 6}, {5, 6}, {1, 6}, {7, 6},
    {8, 7}, {12, 6}, {15, 6}, {14, 0}, {9, 6}, {13, 6}, {11, 0}, {15, 0},
    // on 4
    {0, 1}, {4, 1}, {2, 1}, {6, 1}, {1, 1}, {5, 1}, {3, 1}, {7, 1},
    {8, 1}, {13, 1}, {10, 1}, {14, 1}, {15, 1}, {15, 1}, {11, 1}, {15, 1},
    // on 5
    {0, 5}, {4, 5}, {2, 5}, {6, 5}, {1, 5}, {5, 5}, {3, 5}, {7, 5},
    {8, 5}, {13, 5}, {10, 5}, {14, 5}, {15, 5}, {15, 5}, {11, 5}, {15, 5},
    // on 6
    {0, 3}, {4, 3}, {11, 3}, {15, 3}, {1, 3}, {5, 3}, {3, 3}, {0, 3},
    {8, 3}, {12, 3}, {10, 1}, {14, 1}, {9, 3}, {13, 3}, {11, 1}, {15, 1},
    // on 7
    {0, 7}, {4, 7}, {2, 7}, {6, 7}, {1, 7}, {5, 7}, {1, 7}, {7, 7},
    {8, 7}, {12, 7}, {8, 7}, {8, 7}, {9, 7}, {13, 7}, {8, 7}, {8, 7},
}};
// clang-format on

bool ends_with(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

}  // namespace

uint32_t vga_rgb(int pc) {
  return kVga[pc & 15];
}

int palette256_index(int pc) {
  return kPalette256[std::size_t(pc & 15)];
}

uint32_t xterm16_rgb(int ansi) {
  return kXterm16[ansi & 15];
}

// The order of the colours does not matter. The result runs from 1 for equal luminance to 21 for
// black and white; the 0.05 also keeps black from dividing by zero.
double contrast_ratio(uint32_t a, uint32_t b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

AnsiPair ansi16_pair(int pc_fg, int pc_bg) {
  return kAnsi16Pairs[std::size_t((pc_bg & 7) << 4 | (pc_fg & 15))];
}

AnsiPair readable_ansi16_pair(int pc_fg, int pc_bg) {
  return readable_pair(pc_fg & 15, pc_bg & 7);
}

std::optional<ColourDepth> colour_depth(const char* term, const char* colorterm,
                                        const TerminfoFacts& facts) {
  // No depth at all tells the caller that the terminal cannot be counted on for colour.
  if (!term || !*term || std::string_view(term) == "dumb") return std::nullopt;
  const std::string_view c = colorterm ? colorterm : "";
  if (c == "truecolor" || c == "24bit") return ColourDepth::truecolor;
  // The name's ending is enough by itself, so 256 colours are used even when no terminfo entry was
  // found.
  if (ends_with(term, "-256color") || facts.colours >= 256) return ColourDepth::palette256;
  return ColourDepth::ansi16;
}

}  // namespace kv
