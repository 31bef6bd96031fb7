/*
 * Looks up a terminal type in the system's compiled terminfo database and reduces its entry to the
 * two facts the terminal host starts from. terminfo_facts asks find for the entry; find walks the
 * directories in order, loads the file whole and hands it to parse. parse only checks the header
 * and works out where the tables begin, so flag and number do the bounds checks on each lookup.
 */
#include "platform/terminfo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace kv {

namespace {

constexpr std::size_t kEntryLimit = 65536;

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
    // A short read goes on where it stopped; an error or early end leaves the loop, and the resize
    // below drops the bytes never filled.
    for (ssize_t n; got < b.size() && (n = ::read(fd, b.data() + got, b.size() - got)) > 0;)
      got += std::size_t(n);
    b.resize(got);
    bytes = std::move(b);
  }
  ::close(fd);
  return bytes;
}

// The sign matters: a two-byte FF FF becomes -1, not 65535, while 00 01 gives 256. The caller must
// make sure that `width` bytes exist at `at`.
int little_endian(const std::string& b, std::size_t at, int width) {
  uint32_t v = 0;
  for (int k = width - 1; k >= 0; --k) v = v << 8 | uint8_t(b[at + std::size_t(k)]);
  return width == 2 ? int(int16_t(v)) : int(int32_t(v));
}

std::vector<std::string> terminfo_directories() {
  std::vector<std::string> dirs;
  if (const char* t = std::getenv("TERMINFO"); t && *t) dirs.emplace_back(t);
  if (const char* home = std::getenv("HOME"); home && *home)
    dirs.push_back(std::string(home) + "/.terminfo");
  if (const char* list = std::getenv("TERMINFO_DIRS")) {
    std::string_view rest = list;
    // Empty parts are skipped: "/a::/b" adds /a and /b.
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

std::optional<TerminfoEntry> TerminfoEntry::find(std::string_view term) {
  // A name that can only mean one file in each directory.
  if (term.empty() || term.front() == '.' || term.find('/') != std::string_view::npos ||
      term.find('\0') != std::string_view::npos)
    return std::nullopt;
  static constexpr char kHex[] = "0123456789abcdef";
  const uint8_t first = uint8_t(term.front());
  const std::string letter(1, char(first));
  const std::string hex{kHex[first >> 4], kHex[first & 15]};
  for (const std::string& dir : terminfo_directories()) {
    if (::access(dir.c_str(), X_OK) != 0) continue;  // one look for a directory that is not there
    // Databases file an entry under its first letter or that letter's hex code: "xterm" is x/xterm
    // or 78/xterm. The first file loaded settles the search, even if parse rejects it.
    for (const std::string& sub : {letter, hex})
      if (auto bytes = small_file(dir + "/" + sub + "/" + std::string(term), kEntryLimit))
        return parse(std::move(*bytes));
  }
  return std::nullopt;
}

std::optional<TerminfoEntry> TerminfoEntry::parse(std::string bytes) {
  constexpr int kLegacyMagic = 0432, kWideMagic = 01036;
  if (bytes.size() < 12) return std::nullopt;
  const int magic = little_endian(bytes, 0, 2);
  if (magic != kLegacyMagic && magic != kWideMagic) return std::nullopt;
  TerminfoEntry e;
  e.number_width_ = magic == kWideMagic ? 4 : 2;
  const int names = little_endian(bytes, 2, 2);
  e.bools_ = little_endian(bytes, 4, 2);
  e.numbers_ = little_endian(bytes, 6, 2);
  if (names < 0 || e.bools_ < 0 || e.numbers_ < 0 || little_endian(bytes, 8, 2) < 0)
    return std::nullopt;
  e.bools_at_ = 12 + std::size_t(names);
  e.numbers_at_ = e.bools_at_ + std::size_t(e.bools_);
  // Numbers start at an even offset: with 21 name bytes and 38 flags the flags end at 71, so the
  // numbers begin at 72.
  e.numbers_at_ += e.numbers_at_ % 2;
  e.bytes_ = std::move(bytes);
  return e;
}

bool TerminfoEntry::flag(TerminfoFlag f) const {
  const int index = int(f);
  const std::size_t at = bools_at_ + std::size_t(index);
  // An entry may store fewer flags than the index asks for; those count as unset.
  return bools_ > index && at < bytes_.size() && bytes_[at] == 1;
}

int TerminfoEntry::number(TerminfoNumber n) const {
  const int index = int(n);
  const std::size_t at = numbers_at_ + std::size_t(index) * std::size_t(number_width_);
  if (numbers_ <= index || at + std::size_t(number_width_) > bytes_.size()) return -1;
  const int v = little_endian(bytes_, at, number_width_);
  // Negative values mark absent or cancelled numbers; both come out as -1, which stays below
  // colour_depth's threshold of 256.
  return v >= 0 ? v : -1;
}

TerminfoFacts terminfo_facts(std::string_view term) {
  const auto entry = TerminfoEntry::find(term);
  if (!entry) return {};
  return {entry->number(TerminfoNumber::max_colors), entry->flag(TerminfoFlag::back_color_erase)};
}

}  // namespace kv
