// The bash completion, run by bash as it completes a line: COMP_WORDS as
// bash splits it, the function the script registers for KV45 and KV, and
// COMPREPLY. The script asks the program for its --help; here a stand-in
// KV45 answers with the help texts of this build.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "reports/command_line.h"
#include "support/name_records.h"
#include "support/report_run.h"
#include "support/temp_dir.h"

namespace kv {
namespace {

using test::name_record;

std::string script() {
  const std::string here = __FILE__;
  return here.substr(0, here.rfind("/tests/")) + "/completion/KV45.bash";
}

std::string top_help() {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  CommandLineReading help;
  help.what = CommandLine::help;
  answer_command_line(help, out, err);
  const std::string text = test::file_contents(out);
  std::fclose(out);
  std::fclose(err);
  return text;
}

// A KV45 in `dir` that answers --help as this build does.
void stand_in_program(const test::TempDir& dir) {
  dir.write("help-top", top_help());
  for (const char* command : {"chart", "forecast", "compare", "critical-days"})
    dir.write(std::string("help-") + command, test::run_report({command, "--help"}).out);
  dir.write("KV45",
            "#!/bin/sh\n"
            "d=$(dirname \"$0\")\n"
            "case \"$1\" in --help) cat \"$d/help-top\" ;; *) cat \"$d/help-$1\" ;; esac\n");
  ::chmod((dir.path() + "/KV45").c_str(), 0755);
  ::symlink("KV45", (dir.path() + "/KV").c_str());
}

// COMPREPLY for the words (the last one is the word being completed).
std::string completed(const test::TempDir& dir, const std::vector<std::string>& words) {
  std::string array;
  for (const std::string& w : words) array += " '" + w + "'";
  const std::string command = "cd '" + dir.path() + "' && PATH='" + dir.path() +
                              "':$PATH bash --norc -c '. \"$0\"; " + "COMP_WORDS=(" +
                              std::string("\"$@\"") + "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); " +
                              "$(complete -p \"$1\" | sed \"s/.*-F \\([^ ]*\\).*/\\1/\"); " +
                              "printf \"%s \" \"${COMPREPLY[@]}\"' '" + script() + "'" + array;
  std::string reply;
  std::FILE* p = ::popen(command.c_str(), "r");
  if (!p) return "(no shell)";
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) reply.append(buf, n);
  ::pclose(p);
  if (!reply.empty()) reply.pop_back();
  return reply;
}

TEST(Completion, CommandsOptionsFormatsFilesAndEntries) {
  if (std::system("command -v bash >/dev/null 2>&1") != 0) GTEST_SKIP() << "no bash";
  test::TempDir dir;
  stand_in_program(dir);
  // Entries 1 and 3 hold persons; 2 is empty; the file ends after 3.
  dir.write("NAMES.DAT",
            name_record("Ada", "07041776") + name_record("", "") + name_record("Bo", "01011990"));
  ::mkdir((dir.path() + "/db").c_str(), 0755);
  dir.write("db/OTHER.DAT", name_record("", "") + name_record("Cy", "01011990"));
  const struct {
    std::vector<std::string> words;
    std::string reply;
  } cases[] = {
      {{"KV45", ""}, "chart forecast compare critical-days --help -h --version"},
      {{"KV", "cr"}, "critical-days"},
      {{"KV45", "chart", "--f"}, "--from --format"},
      {{"KV45", "chart", "--format", ""}, "text pdf json csv svg png"},
      {{"KV45", "critical-days", "--format", "=", "i"}, "ics"},
      {{"KV45", "forecast", "--format", ""}, "text pdf json"},
      {{"KV45", "chart", "--spacing", "d"}, "double"},
      {{"KV45", "forecast", "--d"}, "--date"},
      {{"KV45", "forecast", "--from", ""}, ""},  // a date is typed
      {{"KV45", "chart", "--cover", "--c"}, "--cover"},
      {{"KV45", "chart", "-o", "db/"}, "db/OTHER.DAT"},
      {{"KV45", "chart", "--output", "db/O"}, "db/OTHER.DAT"},
      {{"KV45", "compare", "--entry", ""}, "1 3"},
      {{"KV45", "compare", "--names", "db/OTHER.DAT", "--entry", ""}, "2"},
      {{"KV45", "compare", "--names", "missing", "--entry", "3"}, "3 30 31 32 33 34"},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const std::string& w : c.words) shown += " '" + w + "'";
    EXPECT_EQ(completed(dir, c.words), c.reply) << shown;
  }
}

}  // namespace
}  // namespace kv
