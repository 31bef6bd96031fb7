#pragma once
// Runs a report command in-process, its standard output and error in files.

#include <cstdio>
#include <string>
#include <vector>

#include "reports/report_command.h"

namespace kv::test {

struct ReportRun {
  int status = 0;
  std::string out;
  std::string err;
};

inline std::string file_contents(std::FILE* f) {
  std::fflush(f);
  std::rewind(f);
  std::string s;
  char buf[65536];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
  return s;
}

// On 7 June 1995, at noon UTC; the PDF printer is looked for in `program_dir`.
inline ReportEnvironment report_environment(const std::string& program_dir = "/nonexistent") {
  return {{6, 7, 1995}, "19950607T120000Z", program_dir};
}

inline ReportRun run_report(const std::vector<std::string>& args,
                            const ReportEnvironment& env = report_environment()) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  ReportRun r;
  r.status = run_report_command(args, env, fileno(out), err);
  r.out = file_contents(out);
  r.err = file_contents(err);
  std::fclose(out);
  std::fclose(err);
  return r;
}

}  // namespace kv::test
