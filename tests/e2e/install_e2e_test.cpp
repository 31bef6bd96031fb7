// The installed programs: an install into a temporary DESTDIR that is then
// moved elsewhere, run from another directory; the manual page; the
// command-line options.
#include <gtest/gtest.h>
#include <stdio.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/readings.h"
#include "request_walk.h"
#include "shell.h"
#include "tmux_session.h"

namespace kv::e2e {
namespace {

namespace fs = std::filesystem;

std::string build_dir() {
  return KV_BUILD_DIR;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

// This build installed with DESTDIR into a temporary directory, which is then
// moved: the tree must work wherever it lands.
class InstalledTree {
 public:
  InstalledTree() {
    const std::string staged = base_.path() + "/staged";
    const ShellResult r = run_shell("DESTDIR=" + shell_quote(staged) + " cmake --install " +
                                    shell_quote(build_dir()) + " --prefix /usr/local 2>&1");
    log_ = r.out;
    installed_ = r.status == 0 && ::rename(staged.c_str(), root().c_str()) == 0;
  }
  bool installed() const { return installed_; }
  const std::string& log() const { return log_; }
  std::string root() const { return base_.path() + "/moved"; }
  std::string prefix() const { return root() + "/usr/local"; }

  // Every file and link below the root: type, path, link target.
  std::string listing() const {
    return run_shell("cd " + shell_quote(root()) +
                     " && find . \\( -type f -o -type l \\) -printf '%y %m %P %l\\n' | sort")
        .out;
  }

 private:
  ScratchDir base_{"kv-install"};
  std::string log_;
  bool installed_ = false;
};

TEST(Install, PutsTheProgramsInLibexecWithRelativeLinksAndTheManualPage) {
  InstalledTree tree;
  ASSERT_TRUE(tree.installed()) << tree.log();
  EXPECT_EQ(tree.listing(),
            "f 644 usr/local/share/bash-completion/completions/KV45 \n"
            "f 644 usr/local/share/man/man1/KV45.1 \n"
            "f 644 usr/local/share/man/man1/kv45-chartdraw.1 \n"
            "f 644 usr/local/share/man/man1/kv45-pdfprint.1 \n"
            "f 755 usr/local/libexec/kestravia/KV45 \n"
            "f 755 usr/local/libexec/kestravia/KV45MOD2 \n"
            "f 755 usr/local/libexec/kestravia/KV45MOD3 \n"
            "f 755 usr/local/libexec/kestravia/kv45-chartdraw \n"
            "f 755 usr/local/libexec/kestravia/kv45-pdfprint \n"
            "l 777 usr/local/bin/KV ../libexec/kestravia/KV45\n"
            "l 777 usr/local/bin/KV45 ../libexec/kestravia/KV45\n"
            "l 777 usr/local/share/bash-completion/completions/KV KV45\n"
            "l 777 usr/local/share/man/man1/KV.1 KV45.1\n");
}

// Every file goes, and every directory the install made; a directory that was
// there before stays, empty or not.
TEST(Install, UninstallRemovesEveryInstalledFileAndTheDirectoriesItMade) {
  const ScratchDir scratch("kv-uninstall");
  const std::string& destdir = scratch.path();
  fs::create_directories(destdir + "/opt/kv/share/man");
  const ShellResult installed = run_shell("DESTDIR=" + shell_quote(destdir) + " cmake --install " +
                                          shell_quote(build_dir()) + " --prefix /opt/kv 2>&1");
  ASSERT_EQ(installed.status, 0) << installed.out;
  ASSERT_TRUE(fs::exists(destdir + "/opt/kv/libexec/kestravia/KV45"));
  const ShellResult removed = run_shell("DESTDIR=" + shell_quote(destdir) + " cmake --build " +
                                        shell_quote(build_dir()) + " --target uninstall 2>&1");
  EXPECT_EQ(removed.status, 0) << removed.out;
  EXPECT_EQ(run_shell("cd " + shell_quote(destdir) + " && find . -mindepth 1 | sort").out,
            "./opt\n./opt/kv\n./opt/kv/share\n./opt/kv/share/man\n");
}

// The installed KV started from another directory, a tmux pane there.
std::string run_then_done(const std::string& program) {
  return program + "; echo $? > rc.txt; echo DONE; sleep 60";
}

TEST(Install, InstalledKVRunsFromAnotherDirectory) {
  InstalledTree tree;
  ASSERT_TRUE(tree.installed()) << tree.log();
  TmuxSession t(run_then_done(tree.prefix() + "/bin/KV"));
  walk_to_main_menu(t);
  t.keys("x");
  ASSERT_TRUE(t.wait_for("DONE")) << t.screen();
  EXPECT_EQ(t.file("rc.txt"), "0\n");
  EXPECT_TRUE(fs::exists(t.dir() + "/FORECAST.DAT"));  // data files in the current directory
}

// Programs of the same names in PATH and in the current directory, which the
// program switch must never start.
void plant_decoys(const std::string& dir) {
  for (const char* name : {"KV45", "KV45MOD2", "KV45MOD3"})
    for (const std::string& where : {dir + "/decoy", dir}) {
      fs::create_directories(where);
      const std::string path = where + "/" + name;
      std::ofstream(path) << "#!/bin/sh\necho DECOY STARTED; sleep 60\n";
      fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    }
}

TEST(Install, InstalledKVMakesAForecastThroughTheModuleSwitch) {
  InstalledTree tree;
  ASSERT_TRUE(tree.installed()) << tree.log();
  TmuxSession t("export PATH=\"$PWD/decoy:$PATH\"; " + run_then_done(tree.prefix() + "/bin/KV"));
  plant_decoys(t.dir());
  walk_to_main_menu(t);
  walk_request(t, "f", "01011990", "Ada", "01011990");
  t.keys("s");
  ASSERT_TRUE(t.wait_for("DAILY FORECAST FOR ADA")) << t.screen();
  // Day 0 of life: all three cycles on the centre line; KV45MOD2 writes its
  // reading below the heading.
  const Reading* reading = find_reading("CCC");
  ASSERT_NE(reading, nullptr);
  ASSERT_TRUE(t.wait_for(std::string(reading->lines.back()))) << t.screen();
  EXPECT_TRUE(contains(t.screen(), std::string(reading->lines.front()))) << t.screen();
  // KV45MOD2 ends with the way back: KV45 again, from its own directory,
  // which clears the hand-off record and goes straight to the menu.
  t.keys("Space");
  ASSERT_TRUE(t.wait_for("M A I N  M E N U")) << t.screen();
  EXPECT_FALSE(contains(t.screen(), "cannot be started")) << t.screen();
  EXPECT_FALSE(contains(t.screen(), "Version 4.5")) << "no logo after a module";
  EXPECT_EQ(t.file("FORECAST.DAT"), std::string("    ") + std::string(124, '\0'));
  t.keys("x");
  ASSERT_TRUE(t.wait_for("DONE")) << t.screen();
  EXPECT_EQ(t.file("rc.txt"), "0\n");
  EXPECT_FALSE(contains(t.screen(), "DECOY")) << t.screen();
}

TEST(Install, ManualPageIsCleanForGroffAndMandocAndCoversTheFilesAndSettings) {
  InstalledTree tree;
  ASSERT_TRUE(tree.installed()) << tree.log();
  const std::string page = tree.prefix() + "/share/man/man1/KV45.1";
  for (const std::string lint : {"groff -ww -man -z ", "mandoc -T lint "}) {
    const ShellResult r = run_shell(lint + shell_quote(page) + " 2>&1");
    EXPECT_EQ(r.status, 0) << lint << r.out;
    EXPECT_EQ(r.out, "") << lint;
  }
  // KV.1 leads to the same page.
  const ShellResult shown = run_shell(
      "MANWIDTH=80 man -l " + shell_quote(tree.prefix() + "/share/man/man1/KV.1") + " 2>&1");
  ASSERT_EQ(shown.status, 0) << shown.out;
  for (const char* word :
       {"NAME",         "SYNOPSIS",     "ENVIRONMENT",  "FILES",      "EXIT STATUS",
        "EXAMPLES",     "--help",       "--version",    "F10",        "Ctrl-Z",
        "KV45_DISPLAY", "NO_COLOR",     "COLORTERM",    "KV45_LPT3",  "pdf:dir",
        "KV45_PAPER",   "NAMES.DAT",    "FORECAST.DAT", "COMPAT.DAT", "PRNTPORT.DAT",
        "TYPESTYL.DAT", "NUMLINES.DAT", "DEALERID.DAT", "LPT1.PRN"})
    EXPECT_TRUE(contains(shown.out, word)) << word;
}

// The answers to arguments, from the installed KV without a terminal (a
// program that reached for one would fail), in an empty directory that must
// stay empty.
TEST(Install, HelpVersionAndABadArgumentAnswerWithoutTouchingAnyFile) {
  InstalledTree tree;
  ASSERT_TRUE(tree.installed()) << tree.log();
  struct Case {
    const char* args;
    int status;
    const char* out_start;  // of standard output
    const char* err;        // all of standard error
  };
  const Case cases[] = {
      {"--version", 0, "KV45 (Kestravia) 4.5\n", ""},
      {"--help", 0, "Usage: KV45 [--help | --version]\n", ""},
      {"--bogus", 2, "", "KV45: --bogus: not an option (KV45 --help)\n"},
      {"--help extra", 0, "Usage: KV45 [--help | --version]\n", ""},  // --help wins
      {"frobnicate", 2, "",
       "KV45: frobnicate: not a command (chart, forecast, compare, critical-days) (KV45 "
       "--help)\n"},
      // A report needs no terminal and leaves the directory as it was.
      {"critical-days --name Ada --born 1995-06-07 --from 06/07/1995 --days 1", 0,
       "WED  JUN  7  1995 E* P+ I+\n", ""},
      {"chart --days 0", 2, "",
       "KV45 chart: --days 0: the number of days is a whole number from 1 to 32767\n"},
  };
  for (const Case& c : cases) {
    const ScratchDir scratch("kv-args");
    const std::string& dir = scratch.path();
    const ShellResult r =
        run_shell("cd " + shell_quote(dir) + " && " + shell_quote(tree.prefix() + "/bin/KV") + " " +
                  c.args + " < /dev/null > out.txt 2> err.txt; echo $?");
    EXPECT_EQ(r.out, std::to_string(c.status) + "\n") << c.args;
    const std::string out = read_file(dir + "/out.txt");
    if (*c.out_start == '\0') {
      EXPECT_EQ(out, "") << c.args;
    } else {
      EXPECT_EQ(out.rfind(c.out_start, 0), 0u) << c.args << ": " << out;
    }
    EXPECT_FALSE(contains(out, "\x1b")) << c.args;
    EXPECT_EQ(read_file(dir + "/err.txt"), c.err) << c.args;
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir)) left.push_back(entry.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"err.txt", "out.txt"})) << c.args;
  }
}

}  // namespace
}  // namespace kv::e2e
