// A report ended by a signal, SIGKILL included, leaves nothing behind: no
// file (an existing one stays as it was) and no process running.

#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/pdf_printer_program.h"
#include "support/report_run.h"
#include "support/temp_dir.h"

namespace kv {
namespace {

std::vector<std::string> entries(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (const dirent* e = ::readdir(d))
      if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
        names.push_back(e->d_name);
    ::closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The children of process `pid` (its main thread's).
std::string children_of(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  std::string s;
  std::getline(in, s);
  return s;
}

void sleep_ms(int ms) {
  const timespec t{ms / 1000, long(ms % 1000) * 1000000L};
  ::nanosleep(&t, nullptr);
}

// Waits up to five seconds for every process left to this one (its
// subreaper) to end; the count of those that ran on after the report ended:
// any that ended other than by its signal (it ran on until it was done) and
// any still running, which are killed.
int processes_left() {
  int ran_on = 0;
  for (int waited = 0; waited < 5000; waited += 10) {
    int status = 0;
    const pid_t pid = ::waitpid(-1, &status, WNOHANG);
    if (pid < 0 && errno == ECHILD) return ran_on;
    if (pid > 0 && !WIFSIGNALED(status)) ++ran_on;
    if (pid == 0) sleep_ms(10);
  }
  std::istringstream left(children_of(::getpid()));
  int count = ran_on;
  for (pid_t pid; left >> pid; ++count) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  return count;
}

TEST(ReportSignals, ASignalLeavesNoFileAndNoProcess) {
  const std::string program = test::pdf_printer_path();
  const std::string program_dir = program.substr(0, program.rfind('/'));
  struct Case {
    int signal;
    const char* format;
    bool old_file;  // an older output file is there and must stay
    int after_ms;   // once the PDF printer runs (pdf), or after the start
  };
  const Case cases[] = {
      {SIGKILL, "pdf", false, 50}, {SIGKILL, "pdf", true, 300},  {SIGTERM, "pdf", false, 100},
      {SIGHUP, "pdf", true, 100},  {SIGINT, "pdf", false, 200},  {SIGKILL, "json", false, 30},
      {SIGKILL, "json", true, 80}, {SIGTERM, "json", false, 50},
  };
  ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  for (const Case& c : cases) {
    const std::string what = std::string(strsignal(c.signal)) + ", " + c.format +
                             (c.old_file ? ", over an older file" : "");
    test::TempDir dir;
    if (c.old_file) dir.write("out", "older");
    const std::vector<std::string> args = {"chart",      "--name",   "Ada",   "--born",
                                           "1990-01-01", "--days",   "32767", "--format",
                                           c.format,     "--output", "out"};
    const pid_t pid = ::fork();
    if (pid == 0) {
      const ReportEnvironment env{{6, 7, 1995}, "19950607T120000Z", program_dir};
      ::_exit(test::run_report(args, env).status);
    }
    ASSERT_GT(pid, 0);
    if (std::string(c.format) == "pdf")
      for (int waited = 0; children_of(pid).empty() && waited < 10000; waited += 5) sleep_ms(5);
    sleep_ms(c.after_ms);
    ::kill(pid, c.signal);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    if (WIFEXITED(status)) {
      std::printf("%s: the report was done first (status %d); not counted\n", what.c_str(),
                  WEXITSTATUS(status));
      EXPECT_EQ(processes_left(), 0) << what;
      continue;
    }
    EXPECT_EQ(WTERMSIG(status), c.signal) << what;
    EXPECT_EQ(processes_left(), 0) << what;
    EXPECT_EQ(entries(dir.path()),
              c.old_file ? std::vector<std::string>{"out"} : std::vector<std::string>{})
        << what;
    EXPECT_EQ(dir.read("out"), c.old_file ? "older" : "") << what;
  }
  ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

}  // namespace
}  // namespace kv
