#include "platform/terminal_colours.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/temp_dir.h"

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
    EXPECT_EQ(colour_depth(c.term, c.colorterm), c.depth)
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
  for (const Case& c : cases) EXPECT_EQ(terminfo_colours(c.term), c.colours) << c.term;
}

}  // namespace
}  // namespace kv
