// A print job cut short by the death of the program, SIGKILL included, never
// reaches its print command as a clean end of input: a shell command never
// sees the end, the PDF printer publishes no file. The program is a child
// process that prints and is killed at a table of moments.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/printer_device.h"
#include "support/temp_dir.h"

namespace kv {
namespace {

using test::TempDir;

// A command that keeps what it reads and notes the end of its input.
constexpr const char* kShellCommand = "|cat > got.prn && echo EOF-SEEN > status";
// A command that reads slowly, line by line, so that a job takes seconds.
constexpr const char* kSlowShellCommand =
    "|while IFS= read -r l; do echo \"$l\"; done > got.prn && echo EOF-SEEN > status";

constexpr int kChunks = 64;
constexpr std::size_t kChunkSize = 4096;

std::string chunk(int n) {
  std::string text;
  while (text.size() < kChunkSize) text += "line " + std::to_string(n) + " of the job\r\n";
  text.resize(kChunkSize - 2);
  return text + "\r\n";
}

// The program: sends the job chunk by chunk, telling `progress` one byte after
// each chunk, then ends the job, or, `held`, waits to be killed before its
// end. Ends the child process.
[[noreturn]] void print_job(int progress, bool held) {
  PrinterDevices devices;
  for (int n = 0; n < kChunks; ++n) {
    if (!devices.send(1, chunk(n))) ::_exit(2);
    (void)::write(progress, "s", 1);
  }
  while (held) ::pause();
  ::_exit(devices.finish(1) ? 0 : 3);
}

// True while a process other than this one works in the directory: the
// print command, the PDF printer or the job's guard.
bool anyone_works_in(const std::string& dir) {
  std::error_code ec;
  const std::string self = std::to_string(::getpid());
  for (const auto& e : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string pid = e.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos || pid == self) continue;
    std::error_code link_ec;
    if (std::filesystem::read_symlink(e.path() / "cwd", link_ec).string() == dir) return true;
  }
  return false;
}

void wait_until_nobody_works_in(const std::string& dir) {
  for (int i = 0; i < 1000 && anyone_works_in(dir); ++i) ::usleep(10'000);
}

// Where the program is killed: after this many chunks were sent, or this
// many milliseconds after it started (chunks < 0).
struct Moment {
  int chunks;
  int ms;
};

// Runs the program and kills it with SIGKILL at the moment, before the job's
// end.
void kill_program_at(const Moment& m) {
  int progress[2];
  ASSERT_EQ(::pipe(progress), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(progress[0]);
    print_job(progress[1], true);
  }
  ::close(progress[1]);
  if (m.chunks >= 0) {
    char b;
    for (int seen = 0; seen < m.chunks && ::read(progress[0], &b, 1) == 1;) ++seen;
  } else {
    ::usleep(useconds_t(m.ms) * 1000);
  }
  int status = 0;
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  ::close(progress[0]);
}

const Moment kMoments[] = {
    {1, 0},  {2, 0},  {8, 0},   {31, 0},  {63, 0},   {64, 0},  // 64: every chunk sent, not ended
    {-1, 0}, {-1, 3}, {-1, 10}, {-1, 40}, {-1, 120},
};

std::string moment_name(const Moment& m) {
  return m.chunks >= 0 ? "after " + std::to_string(m.chunks) + " chunks"
                       : std::to_string(m.ms) + " ms in";
}

TEST(PrintJobGuard, AShellCommandNeverSeesTheEndOfAJobCutShortByKill9) {
  for (const char* command : {kShellCommand, kSlowShellCommand}) {
    for (const Moment& m : kMoments) {
      TempDir dir;
      ::setenv("KV45_LPT1", command, 1);
      kill_program_at(m);
      wait_until_nobody_works_in(dir.path());
      EXPECT_FALSE(anyone_works_in(dir.path())) << moment_name(m);
      EXPECT_FALSE(dir.exists("status")) << command << ", " << moment_name(m);
    }
  }
  // The same job, not cut short, is printed whole.
  TempDir dir;
  ::setenv("KV45_LPT1", kShellCommand, 1);
  const pid_t pid = ::fork();
  if (pid == 0) print_job(::open("progress", O_WRONLY | O_CREAT, 0644), false);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_EQ(status, 0);
  wait_until_nobody_works_in(dir.path());
  EXPECT_EQ(dir.read("status"), "EOF-SEEN\n");
  EXPECT_EQ(dir.read("got.prn").size(), kChunks * kChunkSize);
  ::unsetenv("KV45_LPT1");
}

std::size_t pdf_files_in(const std::string& dir) {
  // Counts the finished PDF files of a directory.
  std::size_t n = 0;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    n += e.path().extension() == ".pdf";
  return n;
}

TEST(PrintJobGuard, ThePdfPrinterPublishesNoJobCutShortByKill9) {
  for (const Moment& m : kMoments) {
    TempDir dir;
    ::setenv("KV45_LPT1", "pdf:out", 1);
    kill_program_at(m);
    wait_until_nobody_works_in(dir.path());
    // No file, nor a hidden part of one (the directory may not even be made).
    std::error_code ec;
    EXPECT_TRUE(!dir.exists("out") || std::filesystem::is_empty(dir.path() + "/out", ec))
        << moment_name(m);
  }
  TempDir dir;
  ::setenv("KV45_LPT1", "pdf:out", 1);
  const pid_t pid = ::fork();
  if (pid == 0) print_job(::open("progress", O_WRONLY | O_CREAT, 0644), false);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_EQ(status, 0);
  wait_until_nobody_works_in(dir.path());
  EXPECT_EQ(pdf_files_in(dir.path() + "/out"), 1u);
  ::unsetenv("KV45_LPT1");
}

}  // namespace
}  // namespace kv
