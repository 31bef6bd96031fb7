// The terminal renderer and key decoder in-process: bytes sent per logo
// animation frame, per scrolled chart line and per full repaint, and the
// decoding of a large paste.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "platform/key_decoder.h"
#include "platform/screen_renderer.h"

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

}  // namespace
}  // namespace kv

BENCHMARK_MAIN();
