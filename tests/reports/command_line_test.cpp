#include "reports/command_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace kv {
namespace {

TEST(CommandLine, OnlyNoArgumentsRunAndOnlyALoneHelpOrVersionAnswers) {
  struct Case {
    std::vector<const char*> args;  // after the program name
    CommandLine expected;
  };
  const Case cases[] = {
      {{}, CommandLine::run},
      {{"--help"}, CommandLine::help},
      {{"--version"}, CommandLine::version},
      {{"-h"}, CommandLine::usage_error},
      {{"--HELP"}, CommandLine::usage_error},
      {{"--help="}, CommandLine::usage_error},
      {{"--"}, CommandLine::usage_error},
      {{""}, CommandLine::usage_error},
      {{"NAMES.DAT"}, CommandLine::usage_error},
      {{"--help", "--version"}, CommandLine::usage_error},
      {{"--version", "x"}, CommandLine::usage_error},
      {{"chart"}, CommandLine::report},
      {{"critical-days", "--help"}, CommandLine::report},
      {{"compare", "--bogus"}, CommandLine::report},  // the command itself says what is wrong
      {{"Chart"}, CommandLine::usage_error},
      {{"--help", "chart"}, CommandLine::usage_error},
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv{"KV45"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    std::string shown;
    for (const char* a : c.args) shown += std::string(" '") + a + "'";
    EXPECT_EQ(read_command_line(int(argv.size()), argv.data()), c.expected) << shown;
  }
  EXPECT_EQ(read_command_line(0, nullptr), CommandLine::run);  // started with no argv[0]
}

std::string contents(std::FILE* f) {
  std::rewind(f);
  std::string s;
  for (int ch; (ch = std::fgetc(f)) != EOF;) s += char(ch);
  return s;
}

struct Answer {
  int status;
  std::string out, err;
};

Answer answer(CommandLine what) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  Answer a{answer_command_line(what, out, err), contents(out), contents(err)};
  std::fclose(out);
  std::fclose(err);
  return a;
}

TEST(CommandLine, HelpAndVersionGoToStandardOutputTheUsageLineToStandardError) {
  const Answer version = answer(CommandLine::version);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "KV45 (Kestravia) 4.5\n");  // the release the screens show
  EXPECT_EQ(version.err, "");

  const Answer help = answer(CommandLine::help);
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: KV45 [--help | --version]\n", 0), 0u) << help.out;
  for (const char* word :
       {"KV45_DISPLAY", "NO_COLOR", "COLORTERM", "KV45_LPT1", "pdf:DIR", "KV45_PAPER", "man KV45",
        "chart", "forecast", "compare", "critical-days"})
    EXPECT_NE(help.out.find(word), std::string::npos) << word;
  std::size_t start = 0;
  for (std::size_t end; (end = help.out.find('\n', start)) != std::string::npos; start = end + 1)
    EXPECT_LE(end - start, 79u) << help.out.substr(start, end - start);
  EXPECT_EQ(start, help.out.size()) << "ends with a line break";
  EXPECT_EQ(help.err, "");

  const Answer bad = answer(CommandLine::usage_error);
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err,
            "Usage: KV45 [--help | --version]\n"
            "       KV45 chart|forecast|compare|critical-days [OPTIONS]\n");
}

TEST(CommandLine, AnAnswerThatCannotBeWrittenIsAFailure) {
  std::FILE* full = std::fopen("/dev/full", "w");
  if (!full) GTEST_SKIP() << "no /dev/full";
  std::FILE* err = std::tmpfile();
  EXPECT_EQ(answer_command_line(CommandLine::version, full, err), 1);
  EXPECT_EQ(contents(err), "KV45: cannot write to standard output\n");
  std::fclose(full);
  std::fclose(err);
}

}  // namespace
}  // namespace kv
