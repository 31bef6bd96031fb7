/*
 * Turns a screen into fixture text and back, and compares the two as text. matches_golden builds
 * the text with golden_text and holds it against the stored file byte for byte; on a mismatch it
 * either rewrites that file, in update mode, or writes the new text elsewhere and fails with the
 * output of differences. golden_screens goes the other way and reads each fixture through
 * parse_golden. Writer, parser and difference report share one line format, so a change to titles,
 * bars or digits has to be made in all of them.
 */
#include "support/golden_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/cp437.h"

namespace kv::test {

namespace {

// The word before the colon is the layer's name, which parse_golden compares with "text", "fg" and
// "bg". Changing any other part of a title still makes every stored fixture differ.
constexpr const char* kTextLayer = "text: code page 437 as Unicode, \u2400 for a zero byte";
constexpr const char* kForegroundLayer =
    "fg: foreground 0-9 a-f; g-v the same colours blinking (attribute 16-31)";
constexpr const char* kBackgroundLayer = "bg: background 0-7";

// One character for each value keeps cell and column in step: 17 gives 'h', and a value outside 0
// to 31 gives '?'.
char digit32(int v) {
  constexpr const char* kDigits = "0123456789abcdefghijklmnopqrstuv";
  return v >= 0 && v < 32 ? kDigits[v] : '?';
}

std::string glyph(uint8_t ch) {
  if (ch == 0) return "\u2400";  // the blank that a zero byte shows would read as a space
  return std::string(cp437_to_utf8(ch));
}

// cell_text must return one code point per cell, since marks and parse_golden count columns in
// code points. The closing bar keeps trailing blanks visible.
template <class CellText>
void add_layer(std::string& out, const char* title, const ScreenImage& screen, CellText cell_text) {
  out += title;
  out += '\n';
  for (const auto& row : screen.cells) {
    out += '|';
    for (const Cell& c : row) out += cell_text(c);
    out += "|\n";
  }
}

// parse_golden scans for this exact wording; on "cursor hidden" it leaves the cursor fields at
// their defaults.
std::string cursor_line(const ScreenImage& s) {
  if (!s.cursor_visible) return "cursor hidden";
  return "cursor row " + std::to_string(s.cursor_row) + " col " + std::to_string(s.cursor_col);
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The code points of a UTF-8 line, each as its bytes.
std::vector<std::string> code_points(const std::string& line) {
  std::vector<std::string> points;
  for (std::size_t i = 0; i < line.size();) {
    // Starting at one byte makes the loop advance even on a stray continuation byte. Bytes of the
    // form 10xxxxxx join the one before them, so E2 94 82 is one element.
    std::size_t n = 1;
    while (i + n < line.size() && (uint8_t(line[i + n]) & 0xC0) == 0x80) ++n;
    points.push_back(line.substr(i, n));
    i += n;
  }
  return points;
}

// "^" under each character that differs, then the columns (the bar that
// opens a row stands in column 0).
std::string marks(const std::string& want, const std::string& got) {
  const std::vector<std::string> a = code_points(want), b = code_points(got);
  std::string m, columns;
  // Runs to the longer line's end, so surplus characters count as different. For "|abc|" and
  // "|axc|" the result is a caret under the b and "column 2".
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    const bool same = i < a.size() && i < b.size() && a[i] == b[i];
    m += same ? ' ' : '^';
    if (!same) columns += (columns.empty() ? "" : " ") + std::to_string(i);
  }
  m.erase(m.find_last_not_of(' ') + 1);
  return m + "  column " + columns;
}

// Pairs the lines by number, without looking for inserted ones. A line that does not open with a
// bar starts a new layer, and rows are counted from 1 below it.
std::string differences(const std::string& want, const std::string& got) {
  const std::vector<std::string> a = lines_of(want), b = lines_of(got);
  std::ostringstream out;
  std::string layer;
  int row = 0;
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    const std::string& line = i < a.size() ? a[i] : b[i];
    if (line.empty() || line[0] != '|') {
      layer = line.substr(0, line.find(':'));
      row = 0;
    } else {
      ++row;
    }
    const std::string wanted = i < a.size() ? a[i] : "(no line)";
    const std::string made = i < b.size() ? b[i] : "(no line)";
    if (wanted == made) continue;
    if (line.empty() || line[0] != '|')
      out << "  line " << i + 1 << ":\n";
    else
      out << "  " << layer << " row " << row << ":\n";
    // The three prefixes are all eleven characters wide, so the carets stand under the characters
    // they mark.
    out << "    golden " << wanted << "\n    now    " << made << "\n           "
        << marks(wanted, made) << "\n";
  }
  return out.str();
}

// A file that cannot be opened reads as empty text, which matches_golden takes to mean that there
// is no golden yet.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_file(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

bool updating() {
  const char* v = std::getenv("KV_UPDATE_GOLDENS");
  return v && std::string(v) == "1";
}

// The inverse of digit32, except that an unknown character, '?' included, gives 0.
int value32(char d) {
  const std::string_view digits = "0123456789abcdefghijklmnopqrstuv";
  const std::size_t at = digits.find(d);
  return at == std::string_view::npos ? 0 : int(at);
}

// The screen of a fixture's text.
ScreenImage parse_golden(const std::string& text) {
  ScreenImage screen;
  const std::vector<std::string> lines = lines_of(text);
  std::string layer;
  int row = 0;
  for (const std::string& line : lines) {
    if (line.rfind("cursor row ", 0) == 0) {
      screen.cursor_visible = true;
      std::sscanf(line.c_str(), "cursor row %d col %d", &screen.cursor_row, &screen.cursor_col);
    }
    if (line.empty() || line[0] != '|') {
      // The header and cursor lines pass through here as well; they set a layer name that no
      // branch below matches.
      layer = line.substr(0, line.find(':'));
      row = 0;
      continue;
    }
    if (row >= kRows) continue;
    auto& cells = screen.cells[std::size_t(row++)];
    const std::vector<std::string> points = code_points(line.substr(1, line.size() - 2));
    for (std::size_t col = 0; col < points.size() && col < cells.size(); ++col) {
      Cell& c = cells[col];
      const std::string& p = points[col];
      if (layer == "text") {
        // The shift leaves just the payload bits of the lead byte: three bytes give the mask 0x0F,
        // so E2 94 82 becomes 0x2502.
        uint32_t cp =
            uint8_t(p[0]) < 0x80 ? uint8_t(p[0]) : uint8_t(p[0]) & (0xFF >> (p.size() + 1));
        for (std::size_t k = 1; k < p.size(); ++k) cp = cp << 6 | (uint8_t(p[k]) & 0x3F);
        c.ch = cp == 0x2400 ? 0 : uint8_t(std::max(0, cp437_from_unicode(cp)));
      } else if (layer == "fg") {
        // The low four bits are the colour and 16 is the blink: 'h' is 17, a blinking colour 1.
        c.fg = uint8_t(value32(p[0]) & 15);
        c.blink = value32(p[0]) >= 16;
      } else if (layer == "bg") {
        c.bg = uint8_t(value32(p[0]) & 7);
      }
    }
  }
  return screen;
}

}  // namespace

std::vector<std::pair<std::string, ScreenImage>> golden_screens() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(KV_GOLDEN_DIR))
    if (entry.path().extension() == ".txt") files.push_back(entry.path());
  // A directory is listed in no fixed order; sorting gives the same sequence on each run.
  std::sort(files.begin(), files.end());
  std::vector<std::pair<std::string, ScreenImage>> screens;
  for (const auto& f : files) screens.emplace_back(f.stem().string(), parse_golden(read_file(f)));
  return screens;
}

std::string golden_text(const ScreenImage& screen, const std::string& name) {
  std::string out = "screen " + name + "\n" + cursor_line(screen) + "\n";
  add_layer(out, kTextLayer, screen, [](const Cell& c) { return glyph(c.ch); });
  add_layer(out, kForegroundLayer, screen, [](const Cell& c) {
    return std::string(1, digit32((c.fg & 15) + (c.blink ? 16 : 0)));
  });
  add_layer(out, kBackgroundLayer, screen,
            [](const Cell& c) { return std::string(1, digit32(c.bg)); });
  return out;
}

::testing::AssertionResult matches_golden(const ScreenImage& screen, const std::string& name) {
  const std::filesystem::path golden = std::filesystem::path(KV_GOLDEN_DIR) / (name + ".txt");
  const std::string now = golden_text(screen, name);
  // Update mode passes whatever the screen shows. A fixture that already matches is not written
  // again, and the differences from a replaced one go to standard error.
  if (updating()) {
    const std::string kept = read_file(golden);
    if (kept != now) {
      write_file(golden, now);
      std::fprintf(stderr, "golden screen %s: %s\n", kept.empty() ? "written" : "rewritten",
                   golden.string().c_str());
      if (!kept.empty()) std::fprintf(stderr, "%s", differences(kept, now).c_str());
    }
    return ::testing::AssertionSuccess();
  }
  const std::string kept = read_file(golden);
  if (kept == now) return ::testing::AssertionSuccess();
  // The new screen goes to a directory of its own, so a comparing run leaves the goldens as they
  // are.
  const std::filesystem::path actual =
      std::filesystem::path(KV_GOLDEN_ACTUAL_DIR) / (name + ".txt");
  write_file(actual, now);
  auto failure = ::testing::AssertionFailure();
  if (kept.empty())
    failure << "no golden screen " << golden.string() << "\n";
  else
    failure << "the screen differs from " << golden.string() << ":\n" << differences(kept, now);
  return failure
         << "the screen made now: " << actual.string()
         << "\nif the change is meant, write the goldens anew: KV_UPDATE_GOLDENS=1 make test";
}

}  // namespace kv::test
