// A name database entry and a printer setting count as saved only once they
// are synced: the file, and the directory that got a new file. Checked by
// running the saving code under strace, once tracing the syncs and once with
// a sync that fails (a test cannot cut the power).

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/name_database.h"
#include "core/printer_settings.h"
#include "core/record_file.h"
#include "support/temp_dir.h"

namespace kv {
namespace {

using test::TempDir;

constexpr const char* kUnderStrace = "KV_TEST_UNDER_STRACE";

// Runs this test program under strace with `options`, the trace in `log`,
// running only the saving below; its exit status.
int run_saving_under_strace(const std::string& options, const std::string& log) {
  // LeakSanitizer cannot work under ptrace.
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 strace -f -qq -o '" + log + "' " +
                              options + " /proc/" + std::to_string(::getpid()) +
                              "/exe --gtest_filter=SavedChangesUnderStrace.* >'" + log +
                              ".out' 2>&1";
  ::setenv(kUnderStrace, "1", 1);
  const int status = std::system(command.c_str());
  ::unsetenv(kUnderStrace);
  return status;
}

std::vector<std::string> lines_of(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The descriptor a traced line's call returned ("... = 5").
std::string result_of(const std::string& line) {
  const std::size_t eq = line.rfind("= ");
  return eq == std::string::npos ? "" : line.substr(eq + 2, line.find(' ', eq + 2) - eq - 2);
}

// True when the file opened by name in the trace is synced by fdatasync on
// that descriptor, and a directory opened after it is fsynced.
bool synced_with_its_directory(const std::vector<std::string>& trace, const std::string& name) {
  std::string fd, dir_fd;
  bool data = false, directory = false;
  for (const std::string& line : trace) {
    if (line.find("openat(") != std::string::npos &&
        line.find("\"" + name + "\"") != std::string::npos)
      fd = result_of(line);
    else if (!fd.empty() && line.find("fdatasync(" + fd + ")") != std::string::npos &&
             result_of(line) == "0")
      data = true;
    else if (data && line.find("O_DIRECTORY") != std::string::npos)
      dir_fd = result_of(line);
    else if (!dir_fd.empty() && line.find("fsync(" + dir_fd + ")") != std::string::npos &&
             result_of(line) == "0")
      directory = true;
  }
  return data && directory;
}

TEST(SavedChanges, AreSyncedBeforeTheyCount) {
  TempDir dir;
  if (std::system("strace -V >strace.version 2>&1") != 0) GTEST_SKIP() << "strace is missing";
  const std::string log = dir.path() + "/trace";
  ASSERT_EQ(run_saving_under_strace("-e trace=openat,fdatasync,fsync", log), 0);
  const std::vector<std::string> trace = lines_of(log);
  EXPECT_TRUE(synced_with_its_directory(trace, "NAMES.DAT"));
  EXPECT_TRUE(synced_with_its_directory(trace, "PRNTPORT.DAT"));
  // A sync that fails is a write that failed: the change is not reported saved.
  ::setenv("KV_TEST_SYNC_FAILS", "1", 1);
  EXPECT_EQ(run_saving_under_strace("-e trace=fdatasync -e inject=fdatasync:error=EIO", log), 0);
  ::unsetenv("KV_TEST_SYNC_FAILS");
}

// The saving, run by the test above in a program of its own.
TEST(SavedChangesUnderStrace, SaveAnEntryAndASetting) {
  if (!std::getenv(kUnderStrace)) GTEST_SKIP() << "runs only under the strace test";
  TempDir dir;
  const bool sync_fails = std::getenv("KV_TEST_SYNC_FAILS") != nullptr;
  const std::string fault = "cannot be written: input/output error";
  try {
    store_name_entry(3, "Ada", "01151950");
    EXPECT_FALSE(sync_fails);
  } catch (const DataFileError& e) {
    EXPECT_TRUE(sync_fails);
    EXPECT_EQ(std::string(e.what()), std::string("NAMES.DAT ") + fault);
  }
  try {
    write_setting(kPortFile, '2');
    EXPECT_FALSE(sync_fails);
  } catch (const DataFileError& e) {
    EXPECT_TRUE(sync_fails);
    EXPECT_EQ(std::string(e.what()), std::string("PRNTPORT.DAT ") + fault);
  }
}

}  // namespace
}  // namespace kv
