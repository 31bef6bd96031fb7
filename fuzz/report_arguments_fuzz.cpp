// The arguments of the report commands, any bytes. Input: the command's
// index (first byte, modulo the four commands), then the arguments, each
// ended by a zero byte. Properties: the line is read or refused with an
// ArgumentFault, nothing else; a line read has the persons the command
// needs, a format and a day count the command takes; a fault's message shows
// no control byte; the same line with --help after it asks for help; and
// the whole command line of KV45 reads without a fault.

#include <string>
#include <vector>

#include "fuzz_input.h"
#include "reports/command_line.h"
#include "reports/message_text.h"
#include "reports/report_options.h"

namespace {

using namespace kv;

bool printable(const std::string& shown) {
  for (char c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

void check_read(Report report, const std::vector<std::string>& args) {
  bool has_end = false;
  for (const std::string& a : args) has_end = has_end || a == "--";
  try {
    const ReportArguments a = read_report_arguments(report, args);
    if (a.help) return;
    KV_FUZZ_CHECK(int(a.persons.size()) == report_spec(report).persons);
    KV_FUZZ_CHECK((format_spec(a.format).reports & report_bit(report)) != 0);
    if (report == Report::chart || report == Report::critical_days) {
      KV_FUZZ_CHECK(a.to || (a.days >= 1 && a.days <= 32767));
    }
    if (!has_end) {
      std::vector<std::string> help = args;
      help.push_back("--help");
      KV_FUZZ_CHECK(read_report_arguments(report, help).help);
    }
  } catch (const ArgumentFault& f) {
    KV_FUZZ_CHECK(f.status == 2);
    KV_FUZZ_CHECK(printable(printable_text(f.argument + ": " + f.rule)));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const Report report = Report(data[0] % 4);
  std::vector<std::string> args;
  std::string arg;
  for (std::size_t i = 1; i < size && args.size() < 64; ++i) {
    if (data[i] == 0) {
      args.push_back(arg);
      arg.clear();
    } else {
      arg += char(data[i]);
    }
  }
  if (!arg.empty()) args.push_back(arg);
  check_read(report, args);

  std::vector<const char*> argv{"KV45"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  const CommandLineReading r = read_command_line(int(argv.size()), argv.data());
  KV_FUZZ_CHECK(r.what != CommandLine::report || report_named(argv[std::size_t(r.command)]));
  KV_FUZZ_CHECK(printable(printable_text(r.argument)));
  return 0;
}
