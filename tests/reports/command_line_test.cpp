/*
 * Checks the two steps that turn the program's arguments into an answer: read_command_line sorts
 * the argument vector into a reading, and answer_command_line writes the text for it and returns
 * the exit status. The table test looks at the reading alone, while the message and help tests go
 * through both steps over temporary files. The last test builds a reading by hand to send it to a
 * stream that refuses output.
 */
#include "reports/command_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace kv {
namespace {

struct Answer {
  int status;
  std::string out, err;
};

// Reads from the beginning whatever was written last; C also requires such a repositioning between
// writing and reading one stream.
std::string contents(std::FILE* f) {
  std::rewind(f);
  std::string s;
  for (int ch; (ch = std::fgetc(f)) != EOF;) s += char(ch);
  return s;
}

// Puts a program name at argv[0], as a real start does. Both files are read before fclose, which
// deletes a tmpfile.
Answer answer(const std::vector<const char*>& args) {
  std::vector<const char*> argv{"KV45"};
  argv.insert(argv.end(), args.begin(), args.end());
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const int status =
      answer_command_line(read_command_line(int(argv.size()), argv.data()), out, err);
  Answer a{status, contents(out), contents(err)};
  std::fclose(out);
  std::fclose(err);
  return a;
}

std::string shown(const std::vector<const char*>& args) {
  std::string s;
  for (const char* a : args) s += std::string(" '") + a + "'";
  return s;
}

TEST(CommandLine, WhatEachLineOfArgumentsDoes) {
  struct Case {
    std::vector<const char*> args;  // after the program name
    CommandLine expected;
    // Counted in argv, where the program name is 0: for "KV45 -- chart" it is 2. It stays 0 when
    // the answer is not a report.
    int command = 0;  // the index of a report command's name
  };
  const Case cases[] = {
      {{}, CommandLine::run},
      {{"--"}, CommandLine::run},
      {{"--help"}, CommandLine::help},
      {{"-h"}, CommandLine::help},
      {{"--version"}, CommandLine::version},
      {{"--HELP"}, CommandLine::usage_error},
      {{"--help="}, CommandLine::usage_error},
      {{""}, CommandLine::usage_error},
      {{"NAMES.DAT"}, CommandLine::usage_error},
      // --help wins over any other argument.
      {{"--help", "--version"}, CommandLine::help},
      {{"--bogus", "--help"}, CommandLine::help},
      {{"--help", "chart"}, CommandLine::help},
      {{"--version", "x"}, CommandLine::usage_error},
      {{"--version", "--version"}, CommandLine::usage_error},
      {{"chart"}, CommandLine::report, 1},
      {{"--", "chart", "--entry", "1"}, CommandLine::report, 2},
      {{"critical-days", "--help"}, CommandLine::report, 1},
      {{"compare", "--bogus"}, CommandLine::report, 1},  // the command itself says what is wrong
      {{"Chart"}, CommandLine::usage_error},
      {{"--bogus", "chart"}, CommandLine::usage_error},
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv{"KV45"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const CommandLineReading r = read_command_line(int(argv.size()), argv.data());
    EXPECT_EQ(r.what, c.expected) << shown(c.args);
    EXPECT_EQ(r.command, c.command) << shown(c.args);
  }
  // With a count of 0 the vector may not be touched at all, so the count has to be tested first.
  EXPECT_EQ(read_command_line(0, nullptr).what, CommandLine::run);  // started with no argv[0]
}

TEST(CommandLine, AUsageErrorIsOneLineThatNamesTheArgument) {
  const struct {
    std::vector<const char*> args;
    std::string err;
  } cases[] = {
      {{"--bogus"}, "KV45: --bogus: not an option (KV45 --help)\n"},
      {{"--no-such-option", "x"}, "KV45: --no-such-option: not an option (KV45 --help)\n"},
      {{"frobnicate"},
       "KV45: frobnicate: not a command (chart, forecast, compare, critical-days) (KV45 "
       "--help)\n"},
      {{"--version", "chart"}, "KV45: chart: --version takes no other argument (KV45 --help)\n"},
      {{"\033]0;x\a"},
       "KV45: \\x1b]0;x\\x07: not a command (chart, forecast, compare, critical-days) (KV45 "
       "--help)\n"},
  };
  // Control bytes must come out as visible text: ESC and BEL in the last case are printed as \x1b
  // and \x07, so an argument cannot drive the terminal.
  for (const auto& c : cases) {
    const Answer a = answer(c.args);
    EXPECT_EQ(a.status, 2) << shown(c.args);
    EXPECT_EQ(a.out, "") << shown(c.args);
    EXPECT_EQ(a.err, c.err) << shown(c.args);
  }
}

TEST(CommandLine, HelpAndVersionGoToStandardOutput) {
  const Answer version = answer({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "KV45 (Kestravia) 4.5\n");  // the release the screens show
  EXPECT_EQ(version.err, "");

  const Answer help = answer({"-h"});
  EXPECT_EQ(help.status, 0);
  // rfind from position 0 can match at the start only, so a result of 0 means the help begins with
  // these lines.
  EXPECT_EQ(help.out.rfind("Usage: KV45 [--help | --version]\n"
                           "       KV45 chart|forecast|compare|critical-days [OPTIONS]\n",
                           0),
            0u)
      << help.out;
  for (const char* word :
       {"KV45_DISPLAY", "NO_COLOR", "COLORTERM", "KV45_LPT1", "pdf:DIR", "KV45_PAPER", "man KV45",
        "chart", "forecast", "compare", "critical-days", "2 for a\nusage error"})
    EXPECT_NE(help.out.find(word), std::string::npos) << word;
  // After the loop, start is one past the last line break, which equals the size only if no
  // unfinished line follows.
  std::size_t start = 0;
  for (std::size_t end; (end = help.out.find('\n', start)) != std::string::npos; start = end + 1)
    EXPECT_LE(end - start, 79u) << help.out.substr(start, end - start);
  EXPECT_EQ(start, help.out.size()) << "ends with a line break";
  EXPECT_EQ(help.err, "");
}

TEST(CommandLine, AnAnswerThatCannotBeWrittenIsAFailure) {
  std::FILE* full = std::fopen("/dev/full", "w");
  if (!full) GTEST_SKIP() << "no /dev/full";
  std::FILE* err = std::tmpfile();
  CommandLineReading version;
  version.what = CommandLine::version;
  // The stream is buffered and still open here, so the full device is noticed only if the answer
  // is flushed before the status is chosen.
  EXPECT_EQ(answer_command_line(version, full, err), 1);
  EXPECT_EQ(contents(err), "KV45: cannot write to standard output\n");
  std::fclose(full);
  std::fclose(err);
}

}  // namespace
}  // namespace kv
