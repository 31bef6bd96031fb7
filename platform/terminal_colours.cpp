#include "platform/terminal_colours.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace kv {

namespace {

constexpr uint32_t kVga[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Entries 16-231 of the 256-colour palette are a 6x6x6 cube of these levels;
// 232-255 a grey ramp from 8 in steps of 10.
constexpr int kCubeLevels[6] = {0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};

uint32_t palette256_rgb(int index) {
  if (index >= 232) {
    const uint32_t v = uint32_t(8 + 10 * (index - 232));
    return v << 16 | v << 8 | v;
  }
  const int i = index - 16;
  return uint32_t(kCubeLevels[i / 36]) << 16 | uint32_t(kCubeLevels[i / 6 % 6]) << 8 |
         uint32_t(kCubeLevels[i % 6]);
}

int distance(uint32_t a, uint32_t b) {
  int sum = 0;
  for (int shift : {16, 8, 0}) {
    const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
    sum += d * d;
  }
  return sum;
}

int nearest_entry(uint32_t rgb) {
  int best = 16;
  for (int i = 17; i < 256; ++i)
    if (distance(palette256_rgb(i), rgb) < distance(palette256_rgb(best), rgb)) best = i;
  return best;
}

bool ends_with(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// A regular file of at most `limit` bytes, or nothing (never blocks on a FIFO
// or a device).
std::optional<std::string> small_file(const std::string& path, std::size_t limit) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::optional<std::string> bytes;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && std::size_t(st.st_size) <= limit) {
    std::string b(std::size_t(st.st_size), '\0');
    std::size_t got = 0;
    for (ssize_t n; got < b.size() && (n = ::read(fd, b.data() + got, b.size() - got)) > 0;)
      got += std::size_t(n);
    b.resize(got);
    bytes = std::move(b);
  }
  ::close(fd);
  return bytes;
}

int little_endian(const std::string& b, std::size_t at, int width) {
  uint32_t v = 0;
  for (int k = width - 1; k >= 0; --k) v = v << 8 | uint8_t(b[at + std::size_t(k)]);
  return width == 2 ? int(int16_t(v)) : int(int32_t(v));
}

// The colour count of a compiled terminfo entry (16-bit or 32-bit numbers),
// -1 when it has none or the entry is malformed.
int colours_in_entry(const std::string& b) {
  constexpr int kLegacyMagic = 0432, kWideMagic = 01036, kColoursIndex = 13;
  if (b.size() < 12) return -1;
  const int magic = little_endian(b, 0, 2);
  if (magic != kLegacyMagic && magic != kWideMagic) return -1;
  const int width = magic == kWideMagic ? 4 : 2;
  const int names = little_endian(b, 2, 2), bools = little_endian(b, 4, 2);
  const int numbers = little_endian(b, 6, 2);
  if (names < 0 || bools < 0 || numbers <= kColoursIndex) return -1;
  std::size_t at = 12 + std::size_t(names) + std::size_t(bools);
  at += at % 2;
  at += std::size_t(kColoursIndex) * std::size_t(width);
  if (at + std::size_t(width) > b.size()) return -1;
  const int colours = little_endian(b, at, width);
  return colours >= 0 ? colours : -1;
}

std::vector<std::string> terminfo_directories() {
  std::vector<std::string> dirs;
  if (const char* t = std::getenv("TERMINFO"); t && *t) dirs.emplace_back(t);
  if (const char* home = std::getenv("HOME"); home && *home)
    dirs.push_back(std::string(home) + "/.terminfo");
  if (const char* list = std::getenv("TERMINFO_DIRS")) {
    std::string_view rest = list;
    while (!rest.empty()) {
      const std::size_t colon = rest.find(':');
      const std::string_view dir = rest.substr(0, colon);
      if (!dir.empty()) dirs.emplace_back(dir);
      rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
  }
  for (const char* d : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"})
    dirs.emplace_back(d);
  return dirs;
}

}  // namespace

uint32_t vga_rgb(int pc) {
  return kVga[pc & 15];
}

int palette256_index(int pc) {
  static const std::array<int, 16> table = [] {
    std::array<int, 16> t{};
    for (int i = 0; i < 16; ++i) t[std::size_t(i)] = nearest_entry(kVga[i]);
    return t;
  }();
  return table[std::size_t(pc & 15)];
}

int terminfo_colours(std::string_view term) {
  // A name that can only mean one file in each directory.
  if (term.empty() || term.front() == '.' || term.find('/') != std::string_view::npos ||
      term.find('\0') != std::string_view::npos)
    return -1;
  constexpr std::size_t kEntryLimit = 65536;
  static constexpr char kHex[] = "0123456789abcdef";
  const uint8_t first = uint8_t(term.front());
  const std::string letter(1, char(first));
  const std::string hex{kHex[first >> 4], kHex[first & 15]};
  for (const std::string& dir : terminfo_directories())
    for (const std::string& sub : {letter, hex})
      if (auto entry = small_file(dir + "/" + sub + "/" + std::string(term), kEntryLimit))
        return colours_in_entry(*entry);
  return -1;
}

std::optional<ColourDepth> colour_depth(const char* term, const char* colorterm) {
  if (!term || !*term || std::string_view(term) == "dumb") return std::nullopt;
  const std::string_view c = colorterm ? colorterm : "";
  if (c == "truecolor" || c == "24bit") return ColourDepth::truecolor;
  if (ends_with(term, "-256color") || terminfo_colours(term) >= 256) return ColourDepth::palette256;
  return ColourDepth::ansi16;
}

}  // namespace kv
