#pragma once
// The compiled terminfo entry of a terminal type, read by capability name:
// looked up where ncurses looks ($TERMINFO, ~/.terminfo, $TERMINFO_DIRS,
// /etc/terminfo, /lib/terminfo, /usr/share/terminfo), in the legacy and
// the 32-bit number format.

#include <optional>
#include <string>
#include <string_view>

namespace kv {

// The capabilities read, by their place in the entry's sections.
enum class TerminfoFlag { back_color_erase = 28 };
enum class TerminfoNumber { max_colors = 13 };

class TerminfoEntry {
 public:
  // The entry of `term`; none without a usable one (a name that could mean
  // a file elsewhere, a malformed or oversized file, anything but a file).
  static std::optional<TerminfoEntry> find(std::string_view term);
  // An entry from its compiled bytes; none when they are malformed.
  static std::optional<TerminfoEntry> parse(std::string bytes);

  bool flag(TerminfoFlag f) const;
  // -1 when the entry does not have it.
  int number(TerminfoNumber n) const;

 private:
  std::string bytes_;
  int bools_ = 0, numbers_ = 0;
  int number_width_ = 2;
  std::size_t bools_at_ = 0, numbers_at_ = 0;
};

// What the entry of `term` says about showing the screen, read once at start-up.
struct TerminfoFacts {
  int colours = -1;               // max_colors; -1 without a usable entry
  bool erases_in_colour = false;  // bce: erasing fills with the current background
};
TerminfoFacts terminfo_facts(std::string_view term);

}  // namespace kv
