// The manual's REPORT COMMANDS section and --help hold the very options and
// formats of the table that the parser reads.

#include "reports/report_options.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "reports/report_help.h"

namespace kv {
namespace {

// The manual's section on the report commands, "\-" as "-".
std::string manual_section() {
  // The path is cut at its last "/tests/", so a checkout that itself lies below another tests
  // directory still finds its own manual. The compiler must be given a path with a directory
  // before tests/.
  const std::string here = __FILE__;
  std::ifstream in(here.substr(0, here.rfind("/tests/")) + "/doc/KV45.1");
  std::stringstream s;
  s << in.rdbuf();
  std::string page = s.str();
  const std::size_t start = page.find(".SH REPORT COMMANDS");
  const std::size_t end = page.find(".SS JSON schema");
  EXPECT_NE(start, std::string::npos);
  std::string section = page.substr(start, end - start);
  for (std::size_t at; (at = section.find("\\-")) != std::string::npos;) section.erase(at, 1);
  return section;
}

std::set<std::string> options_in(const std::string& text) {
  std::set<std::string> found;
  // The character before an option may be neither a lowercase letter nor a hyphen, which keeps
  // "-d" out of "one-day". That character is group 1, the option itself group 2.
  const std::regex option("(^|[^a-z-])(--[a-z]+(-[a-z]+)*|-[a-z])\\b");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
       it != std::sregex_iterator(); ++it)
    found.insert((*it)[2]);
  return found;
}

bool every_report(const OptionSpec& o) {
  return o.reports == kEveryReport;
}

TEST(ReportOptions, TheManualNamesTheOptionsOfTheTable) {
  const std::string section = manual_section();
  // Put in by hand; as this is a set, it makes no difference whether the table lists them too.
  std::set<std::string> table = {"--help", "-h"};
  for (const OptionSpec& o : option_specs()) {
    table.insert(std::string(o.name));
    if (o.short_name) table.insert(std::string("-") + o.short_name);
  }
  EXPECT_EQ(options_in(section), table);

  // Each command's line names what it takes beyond what every command takes.
  for (const ReportSpec& r : report_specs()) {
    // The closing space keeps a command from matching a longer one that begins with its name.
    const std::string start = ".BI \"KV45 " + std::string(r.name) + " ";
    const std::size_t at = section.find(start);
    ASSERT_NE(at, std::string::npos) << r.name;
    std::set<std::string> own;
    for (const OptionSpec& o : option_specs())
      if (takes(o, r.report) && !every_report(o)) own.insert(std::string(o.name));
    // Reads to the end of that line only. An option that every command takes must not stand there,
    // or the sets differ.
    EXPECT_EQ(options_in(section.substr(at, section.find('\n', at) - at)), own) << r.name;
  }
  for (const OptionSpec& o : option_specs()) {
    if (every_report(o) && !o.repeats) {
      EXPECT_NE(section.find(".BI " + std::string(o.name)), std::string::npos) << o.name;
    }
  }
}

TEST(ReportOptions, TheManualNamesTheFormatsAndTheCommandsThatWriteThem) {
  const std::string section = manual_section();
  std::set<std::string> manual, table;
  // The line after a format may list its commands in parentheses; group 3 is that list without
  // them, unmatched when there is none.
  const std::regex format("\\.BR --format \" ([a-z]+)\"\\n(\\(([a-z-]+(, [a-z-]+)*)\\))?");
  for (auto it = std::sregex_iterator(section.begin(), section.end(), format);
       it != std::sregex_iterator(); ++it) {
    const std::string name = (*it)[1];
    manual.insert(name);
    for (const FormatSpec& f : format_specs()) {
      if (f.name != name) continue;
      // Joined in the order of report_specs(), so the manual must keep that order too. A format
      // that every command writes must have no list.
      std::string commands;
      for (const ReportSpec& r : report_specs())
        if ((f.reports & report_bit(r.report)) != 0)
          commands += (commands.empty() ? "" : ", ") + std::string(r.name);
      EXPECT_EQ((*it)[3].matched ? std::string((*it)[3]) : std::string(),
                f.reports == kEveryReport ? "" : commands)
          << name;
    }
  }
  for (const FormatSpec& f : format_specs()) table.insert(std::string(f.name));
  // Catches a format that only the manual names, which the loop above passes over.
  EXPECT_EQ(manual, table);
}

TEST(ReportOptions, HelpNamesEveryOptionAndFormatOfItsCommandInLinesOf79Columns) {
  for (const ReportSpec& r : report_specs()) {
    const std::string& help = report_help(r.report);
    for (const OptionSpec& o : option_specs()) {
      const std::string name(o.name);
      // An option opens its line or follows its short form and a comma. Comparing with find_option
      // checks both directions: an option the command does not take must be absent from its help.
      EXPECT_EQ(help.find("  " + name + " ") != std::string::npos ||
                    help.find(", " + name + " ") != std::string::npos,
                find_option(r.report, name) != nullptr)
          << r.name << " " << name;
    }
    EXPECT_NE(help.find("  --format " + format_choices(r.report)), std::string::npos) << help;
    std::size_t start = 0;
    for (std::size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1)
      EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
  }
}

}  // namespace
}  // namespace kv
