// The terminal renderer and key decoder in-process: bytes sent per logo
// animation frame, per scrolled chart line and per full repaint, and the
// decoding of a large paste. And the programs' own frames (the logo's
// animation, the screen chart's scrolling) drawn frame by frame through this
// renderer and through ncurses, with the bytes of each and where they go.

#include <benchmark/benchmark.h>

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/chart_request.h"
#include "bench/printing_host.h"
#include "main/logo.h"
#include "main/main_program.h"
#include "main/screen_chart.h"
#include "platform/cp437.h"
#include "platform/key_decoder.h"
#include "platform/screen_renderer.h"
#include "ui/console.h"
#include "ui/print_channel.h"
#include "ui/wait_key_or_click.h"

namespace kv {
namespace {

// A banner like the logo's: five rows of block letters (219, 220, 223) six
// columns wide with a blank between, six letters on rows 8-12 from column 17
// and three on rows 14-18 from column 14, bars on rows 6 and 20.
constexpr const char* kLetter[5] = {"_####_", "##  ##", "^####_", "##  ##", "#####^"};

uint8_t glyph(char c) {
  return c == '#' ? 219 : c == '_' ? 220 : c == '^' ? 223 : ' ';
}

ScreenImage banner_screen() {
  ScreenImage img;
  for (auto& row : img.cells) row.fill(Cell{' ', 7, 0, false});
  for (int col = 1; col <= kCols; ++col) {
    img.cells[5][col - 1] = Cell{219, 1, 1, false};
    img.cells[19][col - 1] = Cell{219, 1, 1, false};
  }
  struct Line {
    int row, col, letters;
  };
  for (const Line line : {Line{8, 17, 6}, Line{14, 14, 3}})
    for (int r = 0; r < 5; ++r)
      for (int l = 0; l < line.letters; ++l)
        for (int k = 0; k < 6; ++k)
          img.cells[line.row - 1 + r][line.col - 1 + l * 7 + k].ch = glyph(kLetter[r][k]);
  return img;
}

// Gives the banner rows of one line a new colour, as each animation step does.
void recolour(ScreenImage& img, int first_row, uint8_t fg) {
  for (int r = first_row; r < first_row + 5; ++r)
    for (Cell& c : img.cells[r - 1]) c.fg = fg;
}

void BM_LogoFrameBytes(benchmark::State& state) {
  ScreenImage img = banner_screen();
  ScreenRenderer renderer;
  renderer.frame(img);
  std::size_t bytes = 0, frames = 0;
  uint8_t colour = 1;
  for (auto _ : state) {
    colour = uint8_t(colour % 15 + 1);
    recolour(img, 8, colour);
    recolour(img, 14, uint8_t(colour % 15 + 1));
    const std::string out = renderer.frame(img);
    benchmark::DoNotOptimize(out.data());
    bytes += out.size();
    ++frames;
  }
  state.counters["bytes_per_frame"] = double(bytes) / double(frames);
}
BENCHMARK(BM_LogoFrameBytes);

// A chart day line: the date in yellow, then the cycle symbols at their
// columns in their colours, blanks between.
void chart_line(ScreenImage& img, int row, int day) {
  img.cells[row - 1].fill(Cell{' ', 14, 0, false});
  const std::string date = "Tue  6-" + std::to_string(day % 28 + 1) + "-1995 ";
  for (std::size_t i = 0; i < date.size(); ++i)
    img.cells[row - 1][i] = Cell{uint8_t(date[i]), 14, 0, false};
  auto mark = [&](double period, char symbol, uint8_t fg) {
    const int col = 45 + int(std::lround(25 * std::sin(2 * M_PI * day / period)));
    img.cells[row - 1][col - 1] = Cell{uint8_t(symbol), fg, 0, false};
  };
  mark(1e9, '|', 15);
  mark(23, 'P', 11);
  mark(28, 'E', 5);
  mark(33, 'I', 14);
}

void BM_ScrolledChartLineBytes(benchmark::State& state) {
  ScreenImage img;
  for (auto& row : img.cells) row.fill(Cell{' ', 14, 0, false});
  int day = 0;
  for (int row = 3; row <= 24; ++row) chart_line(img, row, day++);
  ScreenRenderer renderer;
  renderer.frame(img);
  std::size_t bytes = 0, lines = 0;
  for (auto _ : state) {
    for (int r = 3; r < 24; ++r) img.cells[r - 1] = img.cells[r];
    renderer.scrolled(3, 24);
    chart_line(img, 24, day++);
    const std::string out = renderer.frame(img);
    benchmark::DoNotOptimize(out.data());
    bytes += out.size();
    ++lines;
  }
  state.counters["bytes_per_line"] = double(bytes) / double(lines);
}
BENCHMARK(BM_ScrolledChartLineBytes);

void BM_FullRepaintBytes(benchmark::State& state) {
  const ScreenImage img = banner_screen();
  ScreenRenderer renderer;
  std::size_t bytes = 0, frames = 0;
  for (auto _ : state) {
    renderer.invalidate();
    const std::string out = renderer.frame(img);
    benchmark::DoNotOptimize(out.data());
    bytes += out.size();
    ++frames;
  }
  state.counters["bytes_per_frame"] = double(bytes) / double(frames);
}
BENCHMARK(BM_FullRepaintBytes);

void BM_DecodePaste(benchmark::State& state) {
  std::string paste;
  while (paste.size() < 10'000) paste += "Name: \xc3\xa9t\xc3\xa9\r\x1b[A\x1b[<0;5;5M\x1b[<0;5;5m";
  for (auto _ : state) {
    KeyDecoder d;
    d.feed(paste, 0);
    std::size_t n = 0;
    while (d.ready()) n += d.next().key.size();
    benchmark::DoNotOptimize(n);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(paste.size()));
}
BENCHMARK(BM_DecodePaste);

// ---- The programs' own frames against ncurses ----

// One frame a program presented, with the region scrolls that came before it.
struct Frame {
  std::vector<std::pair<int, int>> scrolls;
  ScreenImage image;
};

// Records what a program presents; its clock runs only while it waits. A key
// comes once after `wanted` frames are recorded, and to every wait without limit.
class RecordingHost : public bench::PrintingHost {
 public:
  explicit RecordingHost(std::size_t wanted) : wanted_(wanted) {}
  void present(const ScreenImage& image) override {
    frames.push_back({std::move(scrolls_), image});
    scrolls_.clear();
  }
  void scrolled(int top, int bottom) override { scrolls_.emplace_back(top, bottom); }
  Input wait_input(int64_t timeout_us) override {
    if (timeout_us < 0 || (frames.size() >= wanted_ && !std::exchange(key_given_, true)))
      return {InputKind::key, " ", 0};
    clock_us_ += timeout_us > 0 ? timeout_us : 0;
    return {};
  }
  int64_t monotonic_us() override { return clock_us_; }
  void sleep_us(int64_t us) override { clock_us_ += us; }
  double seconds_since_midnight() override {
    return std::floor((36000 + double(clock_us_) / 1e6) * 18.2) / 18.2;
  }

  std::vector<Frame> frames;

 private:
  std::size_t wanted_;
  bool key_given_ = false;
  int64_t clock_us_ = 0;
  std::vector<std::pair<int, int>> scrolls_;
};

// The logo's animation as KV45 shows it: `count` frames after the first.
std::vector<Frame> logo_frames(std::size_t count) {
  RecordingHost host(count + 1);
  Console console(host);
  PrintChannel printer(host);
  MainProgram program(console, printer);
  show_logo(program);
  return std::move(host.frames);
}

// The screen chart of `days` days from its header on.
std::vector<Frame> chart_frames(int16_t days) {
  RecordingHost host(std::size_t(-1));
  Console console(host);
  PrintChannel printer(host);
  MainProgram program(console, printer);
  program.request = bench::chart_request(days);
  console.set_colours({0, 0});
  console.clear();
  console.flush();
  host.frames.clear();
  show_screen_chart(program);
  return std::move(host.frames);
}

// Where the bytes of a terminal stream go.
struct ByteUse {
  std::size_t moves = 0, colours = 0, glyphs = 0, scrolling = 0, other = 0;
  std::size_t total() const { return moves + colours + glyphs + scrolling + other; }

  void add(const std::string& out) {
    for (std::size_t i = 0; i < out.size();) {
      if (out[i] == '\x1b' && i + 1 < out.size() && out[i + 1] == '[') {
        std::size_t j = i + 2;
        while (j < out.size() && uint8_t(out[j]) >= 0x20 && uint8_t(out[j]) <= 0x3F) ++j;
        const char final_byte = j < out.size() ? out[j] : '?';
        const std::size_t n = j + 1 - i;
        if (final_byte == 'm')
          colours += n;
        else if (std::string_view("HCDABGdf").find(final_byte) != std::string_view::npos)
          moves += n;
        else if (final_byte == 'r' || final_byte == 'S' || final_byte == 'T' || final_byte == 'L' ||
                 final_byte == 'M')
          scrolling += n;
        else
          other += n;  // erasing (K, X, J), repeating (b), modes (h, l)
        i = j + 1;
      } else if (out[i] == '\x1b') {
        other += std::min<std::size_t>(2, out.size() - i);  // ESC ( 0 and the like: 3 with the next
        i += 2;
      } else if (out[i] == '\n' || out[i] == '\r' || out[i] == '\b') {
        (out[i] == '\n' ? scrolling : moves) += 1;
        ++i;
      } else if (uint8_t(out[i]) < 0x20) {
        ++other;
        ++i;
      } else {
        ++glyphs;
        ++i;
      }
    }
  }
};

// ncurses (TERM=xterm-256color, UTF-8) drawing frames into a pipe.
class NcursesScreen {
 public:
  explicit NcursesScreen(ColourDepth depth) : depth_(depth) {
    std::setlocale(LC_ALL, "C.UTF-8");
    ::setenv("LINES", "25", 1);
    ::setenv("COLUMNS", "80", 1);
    int fds[2];
    if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) std::abort();
    ::fcntl(fds[1], F_SETPIPE_SZ, 1 << 20);
    read_fd_ = fds[0];
    out_ = ::fdopen(fds[1], "w");
    in_ = std::fopen("/dev/null", "r");
    screen_ = newterm("xterm-256color", out_, in_);
    if (!screen_) std::abort();
    start_color();
    curs_set(0);
    leaveok(stdscr, TRUE);
    take();  // the start-up sequences
  }
  ~NcursesScreen() {
    endwin();
    delscreen(screen_);
    std::fclose(out_);
    std::fclose(in_);
    ::close(read_fd_);
  }

  // The bytes that show `frame` after the one before.
  std::string show(const Frame& frame) {
    for (auto [top, bottom] : frame.scrolls) {
      wsetscrreg(stdscr, top - 1, bottom - 1);
      scrollok(stdscr, TRUE);
      wscrl(stdscr, 1);
      scrollok(stdscr, FALSE);
    }
    for (int r = 0; r < kRows; ++r) {
      cchar_t row[kCols + 1] = {};
      for (int c = 0; c < kCols; ++c) row[c] = cell(frame.image.cells[r][c]);
      mvwadd_wchnstr(stdscr, r, 0, row, kCols);
    }
    wnoutrefresh(stdscr);
    doupdate();
    return take();
  }

 private:
  // The cell in the colours this renderer sends for it.
  cchar_t cell(const Cell& c) {
    int fg, bg;
    attr_t attrs = c.blink ? A_BLINK : A_NORMAL;
    if (depth_ == ColourDepth::ansi16) {
      const AnsiPair p = ansi16_pair(c.fg, c.bg);
      fg = p.fg;
      bg = p.bg;
      if (c.fg >= 8) attrs |= A_BOLD;
    } else {
      fg = palette256_index(c.fg);
      bg = palette256_index(c.bg);
    }
    const wchar_t text[2] = {wchar_t(c.ch == 0 || c.ch == 255 ? ' ' : cp437_code_point(c.ch)), 0};
    cchar_t cc{};
    setcchar(&cc, text, attrs, short(pair(fg, bg)), nullptr);
    return cc;
  }
  int pair(int fg, int bg) {
    auto [it, added] = pairs_.try_emplace({fg, bg}, int(pairs_.size()) + 1);
    if (added) init_extended_pair(it->second, fg, bg);
    return it->second;
  }
  std::string take() {
    std::fflush(out_);
    std::string bytes;
    char buf[65536];
    for (ssize_t n; (n = ::read(read_fd_, buf, sizeof buf)) > 0;) bytes.append(buf, std::size_t(n));
    return bytes;
  }

  ColourDepth depth_;
  int read_fd_ = -1;
  FILE* out_ = nullptr;
  FILE* in_ = nullptr;
  SCREEN* screen_ = nullptr;
  std::map<std::pair<int, int>, int> pairs_;
};

// Both draw the same frames (the first one, a whole screen, not counted);
// bytes per frame, or per scrolled line when `per_scroll`, and their ratio.
void compare_with_ncurses(benchmark::State& state, const std::vector<Frame>& frames,
                          bool per_scroll) {
  const auto depth = ColourDepth(state.range(0));
  const bool repeats = state.range(1) != 0;
  ByteUse ours, theirs;
  std::size_t units = 0;
  for (auto _ : state) {
    ScreenRenderer renderer(depth);
    renderer.set_erase_in_colour(true);  // as xterm-256color, ncurses' terminal, does
    renderer.set_repeats(repeats);       // and REP where the terminal has shown it works
    NcursesScreen curses(depth);
    ours = theirs = {};
    units = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
      for (auto [top, bottom] : frames[i].scrolls) renderer.scrolled(top, bottom);
      const std::string mine = renderer.frame(frames[i].image);
      const std::string nc = curses.show(frames[i]);
      if (i == 0) continue;
      ours.add(mine);
      theirs.add(nc);
      units += per_scroll ? frames[i].scrolls.size() : 1;
    }
  }
  const double n = double(units);
  auto report = [&](const char* who, const ByteUse& b) {
    const std::string w = who;
    state.counters[w + "_bytes"] = double(b.total()) / n;
    state.counters[w + "_moves"] = double(b.moves) / n;
    state.counters[w + "_sgr"] = double(b.colours) / n;
    state.counters[w + "_glyphs"] = double(b.glyphs) / n;
    state.counters[w + "_scroll"] = double(b.scrolling) / n;
    state.counters[w + "_other"] = double(b.other) / n;
  };
  report("ours", ours);
  report("ncurses", theirs);
  state.counters["ratio"] = double(ours.total()) / double(theirs.total());
  state.counters[per_scroll ? "lines" : "frames"] = n;
  state.SetLabel(std::string(depth == ColourDepth::ansi16 ? "16 colours" : "256 colours") +
                 (repeats ? ", REP" : ", no REP"));
}

void BM_LogoFramesAgainstNcurses(benchmark::State& state) {
  static const std::vector<Frame> frames = logo_frames(200);
  compare_with_ncurses(state, frames, false);
}
BENCHMARK(BM_LogoFramesAgainstNcurses)
    ->ArgsProduct({{int(ColourDepth::ansi16), int(ColourDepth::palette256)}, {0, 1}})
    ->Iterations(1);

void BM_ChartLinesAgainstNcurses(benchmark::State& state) {
  static const std::vector<Frame> frames = chart_frames(400);
  compare_with_ncurses(state, frames, true);
}
BENCHMARK(BM_ChartLinesAgainstNcurses)
    ->ArgsProduct({{int(ColourDepth::ansi16), int(ColourDepth::palette256)}, {0, 1}})
    ->Iterations(1);

// A floor for the bytes of a frame in 256 colours, drawn in reading order,
// from the cells that differ from the frame before, in place: each such
// cell's glyph; a run of cells alike at most a glyph and a repeat (ESC [ n b,
// over cells right already too); a cursor move (ESC [ r H at least) into
// each row that differs; over the cells between two such cells of a row the
// shorter of a move (ESC [ n C) and their glyphs; between two such cells in
// other colours, in the row or from the last one drawn in the row above, the
// SGR that changes them (ESC [ 38;5;n m, or both colours in one). An erase
// to the end of the row (ESC [ K) leaves blanks in the colours it is sent
// in, which then need no drawing, and every other cell there does; it is
// counted where it pays most. Only what the entry has counts: the repeat
// with REP, the erase with bce.
struct FloorCost {
  std::size_t bytes = 0;
  const Cell* pen = nullptr;  // the colours of the last cell drawn
};

// The row drawn, erased from `erase` on in the colours of the blank there
// (-1: not erased).
FloorCost floor_row(std::array<Cell, kCols> was, const std::array<Cell, kCols>& is, bool repeats,
                    int erase, const Cell* pen) {
  auto digits = [](int n) { return std::to_string(n).size(); };
  auto sgr = [&](int colour) { return 5 + digits(palette256_index(colour)); };  // 38;5;n
  auto colours = [&](const Cell& c) {
    if (!pen || (pen->fg == c.fg && pen->bg == c.bg)) return std::size_t(0);
    const bool fg = pen->fg != c.fg, bg = pen->bg != c.bg;
    return 3 + (fg ? sgr(c.fg) : 0) + (bg ? sgr(c.bg) : 0) + (fg && bg ? 1 : 0);
  };
  auto move = [&](int gap) {
    return std::min<std::size_t>(std::size_t(gap), gap == 1 ? 3 : 3 + digits(gap));
  };
  std::size_t total = 3;
  int gap = -1;  // unchanged cells since the last one drawn (-1: none drawn yet)
  for (int c = 0; c < kCols;) {
    if (c == erase) {
      if (gap > 0) total += move(gap);
      total += colours(is[c]) + 3;
      pen = &is[c];
      for (int k = c; k < kCols; ++k) was[std::size_t(k)] = Cell{' ', is[c].fg, is[c].bg, false};
      erase = -1;
      gap = 0;
    }
    if (was[c] == is[c]) {
      if (gap >= 0) ++gap;
      ++c;
      continue;
    }
    if (gap > 0) total += move(gap);
    total += colours(is[c]);
    pen = &is[c];
    // The run of cells alike from here, and what its cells cost one by one.
    const std::size_t glyph = cp437_to_utf8(is[c].ch).size();
    std::size_t one_by_one = glyph;
    int last = c, run_gap = 0;
    for (int k = c + 1; k < kCols && k != erase && is[k] == is[c]; ++k) {
      if (was[k] == is[k]) {
        ++run_gap;
        continue;
      }
      if (run_gap > 0) one_by_one += move(run_gap);
      run_gap = 0;
      one_by_one += glyph;
      last = k;
    }
    const int n = last - c;  // repeated after the first
    total += repeats && n > 0 ? std::min(one_by_one, glyph + 3 + digits(n)) : one_by_one;
    c = last + 1;
    gap = 0;
  }
  return {total, pen};
}

std::size_t floor_in_place(const ScreenImage& before, const ScreenImage& after, bool repeats,
                           bool erases) {
  FloorCost total;
  for (int r = 0; r < kRows; ++r) {
    const auto &was = before.cells[r], &is = after.cells[r];
    if (was == is) continue;
    FloorCost best = floor_row(was, is, repeats, -1, total.pen);
    for (int erase = 0; erases && erase < kCols; ++erase)
      if (is[erase].ch == ' ') {
        const FloorCost erased = floor_row(was, is, repeats, erase, total.pen);
        if (erased.bytes < best.bytes) best = erased;
      }
    total = {total.bytes + best.bytes, best.pen};
  }
  return total.bytes;
}

// The floor of a frame after region scrolls: the lesser of overwriting the
// frame before in place and of scrolling it first (a scrolling region, a move
// to its bottom row and a line feed a row, then the region reset; the new
// rows show what the terminal chose, so every cell of them is drawn).
std::size_t floor_bytes(const ScreenImage& before, const Frame& after, bool repeats, bool erases) {
  const std::size_t in_place = floor_in_place(before, after.image, repeats, erases);
  if (after.scrolls.empty()) return in_place;
  constexpr Cell kUnknown{0, 0xFF, 0xFF, false};  // never a cell of an image
  ScreenImage scrolled = before;
  std::size_t scrolling = 0;
  std::pair<int, int> region{0, 0};
  for (const auto& [top, bottom] : after.scrolls) {
    for (int r = top; r < bottom; ++r) scrolled.cells[r - 1] = scrolled.cells[r];
    scrolled.cells[bottom - 1].fill(kUnknown);
    if (region == std::pair{top, bottom}) {
      ++scrolling;
      continue;
    }
    const auto digits = [](int n) { return std::to_string(n).size(); };
    scrolling += 4 + digits(top) + digits(bottom) + 3 + digits(bottom) + 1 + 3;
    region = {top, bottom};
  }
  return std::min(in_place, scrolling + floor_in_place(scrolled, after.image, repeats, erases));
}

// The screen chart's pages (a pause every screenful, so each frame after the
// first is a page scrolled in whole) on tmux's entry (REP, no bce), xterm's
// (REP and bce) and urxvt's (bce, no REP), in 256 colours: bytes per page and
// their ratio to the floor, the worst page's too.
void BM_ChartPages(benchmark::State& state) {
  static const std::vector<Frame> frames = chart_frames(400);
  const int entry = int(state.range(0));
  std::size_t ours = 0, floor = 0, pages = 0;
  double worst = 0;
  ByteUse use;
  for (auto _ : state) {
    use = {};
    ScreenRenderer renderer(ColourDepth::palette256);
    renderer.set_erase_in_colour(entry != 0);
    renderer.set_repeats(entry != 2);
    ours = floor = pages = 0;
    worst = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
      for (auto [top, bottom] : frames[i].scrolls) renderer.scrolled(top, bottom);
      const std::string out = renderer.frame(frames[i].image);
      if (i == 0 || frames[i].scrolls.size() < 2) continue;
      const std::size_t f = floor_bytes(frames[i - 1].image, frames[i], entry != 2, entry != 0);
      ours += out.size();
      use.add(out);
      floor += f;
      ++pages;
      worst = std::max(worst, double(out.size()) / double(f));
    }
  }
  state.counters["pages"] = double(pages);
  state.counters["bytes_per_page"] = double(ours) / double(pages);
  state.counters["floor_per_page"] = double(floor) / double(pages);
  state.counters["ratio"] = double(ours) / double(floor);
  state.counters["worst_page_ratio"] = worst;
  state.counters["sgr_per_page"] = double(use.colours) / double(pages);
  state.counters["moves_per_page"] = double(use.moves) / double(pages);
  state.counters["glyphs_per_page"] = double(use.glyphs) / double(pages);
  static constexpr const char* kEntries[] = {"tmux-256color", "xterm-256color", "rxvt-unicode"};
  state.SetLabel(kEntries[entry]);
}
BENCHMARK(BM_ChartPages)->DenseRange(0, 2)->Iterations(1);

}  // namespace
}  // namespace kv

BENCHMARK_MAIN();
