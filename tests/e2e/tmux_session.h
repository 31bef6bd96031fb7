#pragma once
// Runs a real program in a tmux pane of 80x25 in a temporary directory.

#include <chrono>
#include <string>
#include <vector>

namespace kv::e2e {

class TmuxSession {
 public:
  // `command` runs through bash in the temporary directory, with `env`
  // ("NAME=value ...") exported.
  explicit TmuxSession(const std::string& command, const std::string& env = "");
  ~TmuxSession();

  // tmux key names ("Enter", "Escape", "F10") or literal text.
  void keys(const std::string& tmux_keys);
  void text(const std::string& literal);
  // The pane's text, 25 rows.
  std::string screen() const;
  // The pane with colour escapes.
  std::string screen_with_colours() const;
  // Waits until the pane shows `needle`; false after the time limit.
  bool wait_for(const std::string& needle,
                std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
  bool wait_for_file(const std::string& name,
                     std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
  std::string file(const std::string& name) const;
  const std::string& dir() const { return dir_; }

 private:
  std::string name_;
  std::string dir_;
};

// The 25 rows of a captured screen, each without its trailing spaces.
std::vector<std::string> screen_rows(const std::string& screen);

// The directory of the built programs.
std::string bin_dir();

}  // namespace kv::e2e
