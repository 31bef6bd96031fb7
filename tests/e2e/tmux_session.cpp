/*
 * Starts a program in a tmux server of its own and works it from outside, by separate tmux
 * commands and by reading files in its temporary directory. Sending keys does not wait for the
 * program to react, so a caller waits for a text on the screen before it types on. The server and
 * the directory live as long as the session object.
 */
#include "tmux_session.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "shell.h"

namespace kv::e2e {

namespace {

std::string run(const std::string& command) {
  return run_shell(command).out;
}

}  // namespace

std::string bin_dir() {
  return KV_BIN_DIR;
}

std::vector<std::string> screen_rows(const std::string& screen) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  for (std::size_t end; (end = screen.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string row = screen.substr(start, end - start);
    // In a row of spaces alone the search gives npos, and npos + 1 is 0, so the whole row is
    // erased.
    row.erase(row.find_last_not_of(' ') + 1);
    rows.push_back(row);
  }
  // Short captures are filled up with empty rows, so rows 0 to 24 can be indexed.
  rows.resize(25);
  return rows;
}

TmuxSession::TmuxSession(const std::string& command, const std::string& env) {
  static int counter = 0;
  // The process id separates test processes running at once, the counter the sessions within one.
  name_ = "kv-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
  std::string tmpl = std::filesystem::temp_directory_path() / "kv-e2e-XXXXXX";
  dir_ = ::mkdtemp(tmpl.data());
  const std::string exports = env.empty() ? "" : "export " + env + "; ";
  const std::string script = "cd " + shell_quote(dir_) + " && " + exports + command;
  // The script is quoted twice because two shells unwrap it: the one that runs tmux and the one
  // tmux starts in the pane.
  run("tmux -L " + name_ + " -f /dev/null new-session -d -x 80 -y 25 -s main " +
      shell_quote("TERM=xterm-256color exec bash -c " + shell_quote(script)) + " 2>&1");
  // Keeps the pane and its last screen readable after the command has ended.
  run("tmux -L " + name_ + " set-option -g remain-on-exit on 2>&1");
}

TmuxSession::~TmuxSession() {
  // The server goes first, so the pane is closed before its directory is removed.
  run("tmux -L " + name_ + " kill-server 2>/dev/null");
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

void TmuxSession::keys(const std::string& tmux_keys) {
  // Left unquoted, so several key names can be sent at once; text() would type "Enter" as five
  // letters.
  run("tmux -L " + name_ + " send-keys -t main " + tmux_keys);
}

void TmuxSession::text(const std::string& literal) {
  run("tmux -L " + name_ + " send-keys -l -t main " + shell_quote(literal));
}

std::string TmuxSession::screen() const {
  return run("tmux -L " + name_ + " capture-pane -p -t main");
}

std::string TmuxSession::screen_with_colours() const {
  return run("tmux -L " + name_ + " capture-pane -p -e -t main");
}

bool TmuxSession::wait_for(const std::string& needle, std::chrono::milliseconds limit) const {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (screen().find(needle) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
  return false;
}

bool TmuxSession::wait_for_file(const std::string& name, std::chrono::milliseconds limit) const {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    // Existing is enough: the file may still be empty or half written.
    if (std::filesystem::exists(dir_ + "/" + name)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
  return false;
}

// A file that cannot be opened reads as "", the same as an empty one.
std::string TmuxSession::file(const std::string& name) const {
  std::ifstream in(dir_ + "/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace kv::e2e
