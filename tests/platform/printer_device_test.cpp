/*
 * Drives PrinterDevices against real files, shell commands and PDF output, and judges it by what
 * arrives on disk, which child processes remain and which environment variables are set. A test
 * binds a port through its KV45_LPT variable, sends bytes, ends the job with finish or give_up,
 * and then reads back the result. The environment, the current directory and the child processes
 * belong to the whole process, so the fixture restores the variables and many tests end by
 * checking that no child is left. The hand-over tests fork, open a job, and exec this same binary
 * with a filter that picks one PrinterDevicesAfterExec test to complete it.
 */
#include "platform/printer_device.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/child_processes.h"
#include "support/pdf_text.h"
#include "support/temp_dir.h"

namespace kv {
namespace {

using test::Children;
using test::children;
using test::PageText;
using test::TempDir;

// Waits up to 10 s for every print command to end and be reaped by `devices`.
void wait_until_reaped(PrinterDevices& devices) {
  // 1000 turns of 10 ms make the 10 s. Running out of turns is not reported here, so callers check
  // children() themselves afterwards.
  for (int i = 0; i < 1000 && children() != Children::none; ++i) {
    ::usleep(10'000);
    // An ended command stays a child until it is waited for, so without this call the loop would
    // run to its limit.
    devices.reap();
  }
}

// The fixture saves and restores values by position in this list. A variable that PrinterDevices
// reads or sets belongs here, or its value leaks from one test into the next.
const char* const kVariables[] = {"KV45_LPT1",    "KV45_LPT2",         "KV45_LPT3",
                                  "KV45_LPT_FD1", "KV45_LPT_FD2",      "KV45_LPT_FD3",
                                  "KV45_PAPER",   "KV45_LPT_LINGERING"};

// Runs each test in its own directory with the printer variables unset, and
// puts them back afterwards.
class PrinterDevicesTest : public ::testing::Test {
 protected:
  PrinterDevicesTest() {
    for (const char* v : kVariables) {
      const char* value = std::getenv(v);
      // The value is copied because the pointer from getenv need not survive the unsetenv below.
      // An empty optional means the variable was unset, which differs from one set to an empty
      // string.
      saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
      ::unsetenv(v);
    }
  }
  // Unsets what was unset before, so variables that a test or a hand-over added do not outlive it.
  ~PrinterDevicesTest() override {
    for (std::size_t i = 0; i < std::size(kVariables); ++i) {
      if (saved_[i])
        ::setenv(kVariables[i], saved_[i]->c_str(), 1);
      else
        ::unsetenv(kVariables[i]);
    }
  }
  // Changes only the environment; a port picks up the new value when it is next opened. bind(2,
  // "x") sets KV45_LPT2 to "x".
  static void bind(int port, const std::string& value) {
    ::setenv(("KV45_LPT" + std::to_string(port)).c_str(), value.c_str(), 1);
  }
  // True when no child process of the test is left, running or unreaped.
  static bool no_children_left() { return children() == Children::none; }

  // Declared before `devices`, so it is destroyed after it: jobs still open are dropped while
  // their directory exists.
  TempDir dir;
  PrinterDevices devices;

 private:
  // Entry i belongs to kVariables[i].
  std::vector<std::optional<std::string>> saved_;
};

// Makes test data in which lost, repeated or shifted blocks show. The i / 251 term moves the
// sequence on by one every 251 bytes: index 251 gives 1757 + 1 = 1758, stored as 222. Without it
// the data would repeat every 256 bytes, and a missing 256-byte or 4096-byte block could go
// unnoticed inside a longer run.
std::string pattern(std::size_t n) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = char(i * 7 + i / 251);
  return s;
}

TEST_F(PrinterDevicesTest, Binding) {
  EXPECT_EQ(PrinterDevices::binding(1), "LPT1.PRN");
  bind(2, "/dev/usb/lp0");
  bind(3, "|lp -o raw");
  EXPECT_EQ(PrinterDevices::binding(2), "/dev/usb/lp0");
  EXPECT_EQ(PrinterDevices::binding(3), "|lp -o raw");
  // An empty value counts like an unset one and gives the default file name back.
  bind(1, "");
  EXPECT_EQ(PrinterDevices::binding(1), "LPT1.PRN");
}

TEST_F(PrinterDevicesTest, FilesAreAppendedToJobAfterJob) {
  // Content that exists before the first job shows that opening the port appends and does not
  // truncate.
  dir.write("LPT2.PRN", "old ");
  bind(3, dir.path() + "/printer.out");
  const std::string bytes = pattern(300);  // every byte value, unchanged
  // The first send opens the port and it stays open over further sends until finish. The later
  // "cd" opens it a second time and must land behind the first job.
  EXPECT_TRUE(devices.send(2, "ab"));
  EXPECT_TRUE(devices.is_open(2));
  EXPECT_TRUE(devices.send(2, bytes));
  EXPECT_TRUE(devices.finish(2));
  EXPECT_FALSE(devices.is_open(2));
  EXPECT_TRUE(devices.send(2, "cd"));
  EXPECT_TRUE(devices.finish(2));
  // Control bytes go to a file as they are: no line-end translation and no handling of ESC or form
  // feed.
  EXPECT_TRUE(devices.send(3, "\x1b@x\r\n\f"));
  EXPECT_TRUE(devices.finish(3));
  EXPECT_EQ(dir.read("LPT2.PRN"), "old ab" + bytes + "cd");
  EXPECT_EQ(dir.read("printer.out"), "\x1b@x\r\n\f");
  // A port that got no bytes creates no file.
  EXPECT_FALSE(dir.exists("LPT1.PRN"));
  EXPECT_TRUE(devices.finish(1)) << "nothing open counts as success";
  // Ports run from 1 to 3; numbers on either side are refused.
  EXPECT_FALSE(devices.send(4, "x"));
  EXPECT_FALSE(devices.send(0, "x"));
}

TEST_F(PrinterDevicesTest, CommandsReceiveTheBytesOnTheirInput) {
  ::setenv("KV_PRINT_TEST_MARK", "inherited", 1);
  // The quotes reach the command's shell, which expands the variable itself, so env.txt shows the
  // environment the command was given. It is written after cat has ended, that is, after the end
  // of input.
  bind(1, "|cat > out.txt; echo \"$KV_PRINT_TEST_MARK\" > env.txt");
  const std::string big = pattern(1 << 20);  // far more than a pipe holds
  EXPECT_TRUE(devices.send(1, "abc"));
  EXPECT_TRUE(devices.send(1, big));
  // finish has to wait for the command to exit: the files are read straight afterwards, and no
  // child may be left.
  EXPECT_TRUE(devices.finish(1));
  EXPECT_EQ(dir.read("out.txt"), "abc" + big);
  EXPECT_EQ(dir.read("env.txt"), "inherited\n");
  EXPECT_TRUE(no_children_left());
  ::unsetenv("KV_PRINT_TEST_MARK");
}

TEST_F(PrinterDevicesTest, CommandsGetNoOtherDescriptors) {
  // Opened without O_CLOEXEC, so a plain fork and exec would pass it on to the print command.
  const int stray = ::open(".", O_RDONLY);  // inheritable
  // A number below 3 would be a standard stream, which the command has anyway, and the probe would
  // prove nothing.
  ASSERT_GE(stray, 3);
  const std::string probe =
      "[ -e /proc/self/fd/" + std::to_string(stray) + " ] && echo open || echo closed";
  bind(1, "|cat > a.txt");
  bind(2, "|cat > b.txt; " + probe + " > probe.txt");
  EXPECT_TRUE(devices.send(1, "one"));
  // Port 2's command starts while port 1's channel is open in this process. If it inherited a copy
  // of the writing end, port 1's cat would still wait for input after finish had closed the one
  // here.
  EXPECT_TRUE(devices.send(2, "two"));
  // Port 1's command sees the end of its input although port 2's still runs.
  devices.set_stall_limit_ms(2000);
  EXPECT_TRUE(devices.finish(1));
  EXPECT_TRUE(devices.finish(2));
  ::close(stray);
  // Both files being complete shows that closing one port's channel did not cut the other's.
  EXPECT_EQ(dir.read("a.txt"), "one");
  EXPECT_EQ(dir.read("b.txt"), "two");
  EXPECT_EQ(dir.read("probe.txt"), "closed\n");
}

TEST_F(PrinterDevicesTest, Failures) {
  struct Case {
    const char* name;
    std::string binding;
    // 10 bytes fit in a pipe even when nobody reads, so send can succeed and the failure appears
    // in finish. 1 << 20 bytes do not fit, so the device has to notice a blocked or closed channel
    // while writing.
    std::size_t bytes;
  };
  // The stuck commands would end only after a minute: the device gives up on
  // them long before, and stops them with everything they started.
  const Case cases[] = {
      {"disk full", "/dev/full", 10},
      {"missing directory", "no/such/dir/LPT1.PRN", 10},
      {"no permission", "locked/LPT1.PRN", 10},
      {"not writable even for root", "/proc/version", 10},
      {"command exits non-zero", "|cat > /dev/null; exit 3", 10},
      {"command ends without reading", "|exit 0", 1 << 20},
      {"command never reads", "|sleep 60", 1 << 20},
      {"command never reads a job that fits its pipe", "|sleep 60", 10},
      {"no shell command", "|no-such-command-kv45", 10},
  };
  ASSERT_EQ(::mkdir("locked", 0555), 0);
  // Root may write into a directory without write permission, so that case would succeed and is
  // skipped for it.
  const bool root = ::geteuid() == 0;
  // Short enough that the commands sleeping for 60 s are given up within a fraction of a second.
  devices.set_stall_limit_ms(300);
  for (const Case& c : cases) {
    if (root && std::string(c.name) == "no permission") continue;
    bind(1, c.binding);
    const auto start = std::chrono::steady_clock::now();
    const bool sent = devices.send(1, pattern(c.bytes));
    const bool finished = devices.finish(1);
    // Which of the two calls reports the failure depends on when it shows, so only both succeeding
    // is wrong. After a failed send nothing is open, and finish may then return true.
    EXPECT_FALSE(sent && finished) << c.name;
    // Half of the 60 s sleep: waiting for a stuck command to end by itself would break this limit.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30)) << c.name;
    EXPECT_FALSE(devices.is_open(1)) << c.name;
    // Checked without a waiting loop, so a failed job must have reaped its command by the time
    // finish returns.
    EXPECT_TRUE(no_children_left()) << c.name;
  }
}

TEST_F(PrinterDevicesTest, AFailureKeepsTheLastLineOfTheCommandsErrorOutput) {
  struct Case {
    const char* name;
    std::string binding;
    // Text that the reason must contain. The shell may put its own name and a line number in front
    // of a message, so the match is not on the whole string. Empty means there must be no reason
    // at all.
    std::string reason;
  };
  // A doubled backslash in these strings leaves the escape to the shell's printf. In the third
  // case tab and ESC each become a space, and the trailing CR and LF are dropped, which gives "a b
  // c".
  const Case cases[] = {
      {"refused job",
       "|cat > /dev/null; echo 'lp: Destination \"raw\" is not accepting jobs.' >&2; exit 1",
       "lp: Destination \"raw\" is not accepting jobs."},
      {"last of several lines, blank lines and blanks after it dropped",
       "|cat > /dev/null; printf 'first\\nsecond  \\n\\n\\n' >&2; exit 1", "second"},
      {"control characters as spaces", "|cat > /dev/null; printf 'a\\tb\\033c\\r\\n' >&2; exit 1",
       "a b c"},
      {"unknown command", "|no-such-command-kv45", "no-such-command-kv45: not found"},
      {"silent failure", "|cat > /dev/null; exit 2", ""},
  };
  for (const Case& c : cases) {
    bind(1, c.binding);
    // A command that ends at once may fail the job while it is sent.
    EXPECT_FALSE(devices.send(1, "job") && devices.finish(1)) << c.name;
    // The reason outlives the closed port; it stays readable until the next job starts.
    const std::string reason = devices.failure_reason(1);
    // An empty string is found in every string, so the find below could not fail for the silent
    // case. It needs an exact comparison.
    if (c.reason.empty())
      EXPECT_EQ(reason, "") << c.name;
    else
      EXPECT_NE(reason.find(c.reason), std::string::npos) << c.name << ": " << reason;
  }
  // The next job starts without the old reason, and a job that succeeds has
  // none, whatever its command wrote.
  bind(1, "|cat > /dev/null; echo 'just chatter' >&2");
  EXPECT_TRUE(devices.send(1, "job"));
  EXPECT_EQ(devices.failure_reason(1), "");
  EXPECT_TRUE(devices.finish(1));
  EXPECT_EQ(devices.failure_reason(1), "");
}

// A print command that appends each line it reads to got.prn, writes its
// process id first and EOF-SEEN when its input ends.
const char* const kLineLoop =
    "|echo $$ > pid; while read -r l; do echo \"$l\" >> got.prn; sleep 0.01; done; "
    "echo EOF-SEEN >> status";

std::string lines(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "line " + std::to_string(i) + "\n";
  return s;
}

// Signal 0 checks that a process exists without disturbing it. An ended but unreaped process still
// counts as existing, so reap before calling this. An empty pid file gives false, and atoi stops
// at the newline that echo adds.
bool process_exists(const TempDir& dir) {
  const std::string pid = dir.read("pid");
  return !pid.empty() && ::kill(std::atoi(pid.c_str()), 0) == 0;
}

// Checks the order in which a job is abandoned: the command has to be stopped before its channel
// closes. In the other order its read loop would see the end of input, take the partial job for a
// whole one and write the status file.
TEST_F(PrinterDevicesTest, AJobGivenUpStopsItsCommandBeforeItsInputEnds) {
  enum class Way { give_up, interrupted_finish, stall, stop_now };
  struct Case {
    const char* name;
    Way way;
  };
  const Case cases[] = {
      {"given up", Way::give_up},
      {"interrupted while finishing", Way::interrupted_finish},
      {"failed by its stall", Way::stall},
      {"stopped at once, as on an ending signal", Way::stop_now},
  };
  for (const Case& c : cases) {
    // A fresh directory for each case, since a status or got.prn left by the previous case would
    // spoil the checks.
    TempDir here;
    bind(1, kLineLoop);
    bool interrupt = false;
    // Stands in for the program's own waiting. Returning true tells the device to stop waiting and
    // abandon the job, false to carry on. Each poll is capped at 10 ms.
    devices.set_waiter([&interrupt](pollfd& p, int timeout_ms) {
      if (interrupt) return true;
      ::poll(&p, 1, std::min(timeout_ms, 10));
      return false;
    });
    // Only the stall case may fail by its limit; 10 s keeps the limit out of the way in the
    // others.
    devices.set_stall_limit_ms(c.way == Way::stall ? 200 : 10000);
    const std::string job = lines(2000);
    ASSERT_TRUE(devices.send(1, job.substr(0, 3000))) << c.name;
    // Waits up to 5 s until the command has copied some lines, so that it is stopped in the middle
    // of a job and not before it began.
    for (int i = 0; i < 500 && here.read("got.prn").size() < 100; ++i) ::usleep(10'000);
    switch (c.way) {
      case Way::give_up:
        devices.give_up(1);
        break;
      case Way::interrupted_finish:
        interrupt = true;
        // An interruption is not a printer failure, so finish still returns true.
        EXPECT_TRUE(devices.finish(1)) << c.name;
        break;
      case Way::stall: {
        // Stopped, the command reads nothing more.
        const int pid = std::atoi(here.read("pid").c_str());
        ::kill(pid, SIGSTOP);
        // The remaining bytes may still fit in the pipe of the stopped command, so the stall can
        // show in send or only in finish.
        EXPECT_FALSE(devices.send(1, job.substr(3000)) && devices.finish(1)) << c.name;
        ::kill(pid, SIGCONT);
        break;
      }
      case Way::stop_now:
        // Static, so it can act without a PrinterDevices object at hand. The give_up that follows
        // closes the port in `devices` itself.
        PrinterDevices::stop_unfinished_jobs_now();
        devices.give_up(1);
        break;
    }
    wait_until_reaped(devices);
    EXPECT_TRUE(no_children_left()) << c.name;
    EXPECT_FALSE(process_exists(here)) << c.name;
    EXPECT_FALSE(here.exists("status")) << c.name << ": the command saw the end of its input";
    EXPECT_LT(here.read("got.prn").size(), job.size()) << c.name;
    // The waiter refers to `interrupt`, which goes out of scope with this turn of the loop.
    devices.set_waiter(nullptr);
  }
  // A job that completes still gets its end of input.
  TempDir here;
  bind(1, kLineLoop);
  EXPECT_TRUE(devices.send(1, lines(20)));
  EXPECT_TRUE(devices.finish(1));
  EXPECT_EQ(here.read("got.prn"), lines(20));
  EXPECT_EQ(here.read("status"), "EOF-SEEN\n");
}

// Waits up to 10 s for the file to hold `bytes`.
bool file_becomes(const TempDir& dir, const std::string& name, const std::string& bytes) {
  // Compares the whole content, so a file still being written does not pass. The read after the
  // loop decides the result, also when time has run out.
  for (int i = 0; i < 1000 && dir.read(name) != bytes; ++i) ::usleep(10'000);
  return dir.read(name) == bytes;
}

// The command has read everything but sleeps 1 s more, longer than the 300 ms that finish waits
// for its exit. The job then counts as printed, and the process is left alone and not killed.
TEST_F(PrinterDevicesTest, ACommandStillRunningAfterItsJobHasItAndIsReapedLater) {
  bind(1, "|cat > out.txt; sleep 1");
  const std::string bytes = pattern(100'000);
  devices.set_exit_wait_ms(300);
  EXPECT_TRUE(devices.send(1, bytes));
  EXPECT_TRUE(devices.finish(1)) << "delivered, although the command still runs";
  EXPECT_FALSE(devices.is_open(1));
  EXPECT_EQ(children(), Children::running) << "left to finish on its own";
  EXPECT_TRUE(file_becomes(dir, "out.txt", bytes));
  ::sleep(2);
  // The 2 s pause outlasts the command, which has now exited but still waits to be reaped.
  EXPECT_EQ(children(), Children::ended);
  // Port 2 has nothing open; the call succeeds and collects port 1's old command on the way.
  EXPECT_TRUE(devices.finish(2));  // a later call reaps it
  EXPECT_TRUE(no_children_left());
}

// A print command that reads 200 bytes at a time, 50 times a second, into out.txt.
const char* const kSlowReader =
    "|while n=$(dd bs=200 count=1 status=none | tee -a out.txt | wc -c); [ $n -gt 0 ]; do "
    "sleep 0.02; done";

TEST_F(PrinterDevicesTest, ASlowCommandIsWaitedForThroughTheWaiterAndGetsEveryByte) {
  bind(1, kSlowReader);
  int waits = 0;
  devices.set_waiter([&waits](pollfd& p, int timeout_ms) {
    ++waits;
    ::poll(&p, 1, timeout_ms);
    return false;
  });
  // Three backlogs: the first fits in the queue without waiting, while the other two can be
  // accepted only as the command reads.
  const std::string job = pattern(3 * PrinterDevices::kBacklog);
  EXPECT_TRUE(devices.send(1, job.substr(0, PrinterDevices::kBacklog)));
  EXPECT_EQ(waits, 0) << "a send within the backlog returns at once";
  EXPECT_TRUE(devices.send(1, job.substr(PrinterDevices::kBacklog)));
  EXPECT_GT(waits, 0);
  EXPECT_TRUE(devices.finish(1));
  EXPECT_EQ(dir.read("out.txt"), job);
  EXPECT_TRUE(no_children_left());
}

TEST_F(PrinterDevicesTest, AJobStillOpenWhenTheProgramEndsIsGivenUp) {
  bind(1, kLineLoop);
  {
    // Its own scope lets the destructor run with the job open, as at the end of a program.
    PrinterDevices ending;
    EXPECT_TRUE(ending.send(1, lines(20)));
    for (int i = 0; i < 500 && dir.read("got.prn").empty(); ++i) ::usleep(10'000);
  }
  // The object that started the command is gone, so the test reaps it directly. waitpid returns -1
  // once no child is left, which ends the loop.
  while (::waitpid(-1, nullptr, 0) > 0) {  // the stopped command
  }
  EXPECT_FALSE(dir.exists("status")) << "the command saw the end of its input";
}

TEST_F(PrinterDevicesTest, AnInterruptedJobIsGivenUpWithoutWaiting) {
  const std::string job = pattern(20 * PrinterDevices::kBacklog);
  for (const bool in_finish : {false, true}) {
    TempDir here;
    bind(1, kSlowReader);
    // For the send case the waiter interrupts from its first call. For finish it must first let 2
    // * kBacklog bytes through, and is switched afterwards.
    bool interrupt = in_finish ? false : true;
    devices.set_waiter([&interrupt](pollfd& p, int timeout_ms) {
      if (interrupt) return true;
      ::poll(&p, 1, std::min(timeout_ms, 10));
      return false;
    });
    if (in_finish) {
      EXPECT_TRUE(devices.send(1, job.substr(0, 2 * PrinterDevices::kBacklog)));
      interrupt = true;
      EXPECT_TRUE(devices.finish(1)) << "no failure";
    } else {
      EXPECT_TRUE(devices.send(1, job)) << "returns at once, the bytes still queued";
      devices.give_up(1);
    }
    EXPECT_FALSE(devices.is_open(1));
    // The command finishes on what it had received; nothing else reaches it.
    wait_until_reaped(devices);
    EXPECT_TRUE(no_children_left());
    const std::string got = here.read("out.txt");
    // Far below the 20 backlogs of the job: queued bytes were dropped, not written out after the
    // interruption.
    EXPECT_LT(got.size(), 3 * PrinterDevices::kBacklog) << in_finish;
    // What did arrive is an unbroken beginning of the job.
    EXPECT_EQ(got, job.substr(0, got.size()));
    EXPECT_TRUE(devices.send(1, "next"));  // the port opens anew for the next job
    // Removed before finish, because a waiter that still answers true would interrupt this job as
    // well.
    devices.set_waiter(nullptr);
    EXPECT_TRUE(devices.finish(1));
  }
}

TEST_F(PrinterDevicesTest, AFailedDeviceIsOpenedAnewForTheNextJob) {
  bind(1, "later/LPT1.PRN");
  // The directory does not exist yet, so opening fails and the bytes are lost. The failure leaves
  // no state behind: once the directory is there, the same binding works without any reset.
  EXPECT_FALSE(devices.send(1, "lost"));
  ASSERT_EQ(::mkdir("later", 0755), 0);
  EXPECT_TRUE(devices.send(1, "kept"));
  EXPECT_TRUE(devices.finish(1));
  EXPECT_EQ(dir.read("later/LPT1.PRN"), "kept");

  bind(2, "|cat > /dev/null; exit 3");
  EXPECT_TRUE(devices.send(2, "x"));
  EXPECT_FALSE(devices.finish(2));
  // The port was closed by the failure, so the next send opens it with the new binding.
  bind(2, "|cat > again.txt");
  EXPECT_TRUE(devices.send(2, "y"));
  EXPECT_TRUE(devices.finish(2));
  EXPECT_EQ(dir.read("again.txt"), "y");
}

// For a closed descriptor fcntl returns -1, which has every bit set, so this gives true as well.
bool cloexec(int fd) {
  return (::fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0;
}

// The descriptor of a "fd:pid" hand-over value.
int handed_fd(const char* value) {
  // atoi stops at the colon: "7:-1" gives 7. A missing variable gives -1, which is no descriptor.
  return value ? std::atoi(value) : -1;
}

TEST_F(PrinterDevicesTest, HandOverMarksOpenDevicesOnly) {
  bind(1, "LPT1.PRN");
  bind(2, "|cat > two.txt");
  ::setenv("KV45_LPT_FD3", "9:9", 1);  // left from before: dropped
  ASSERT_TRUE(devices.send(1, "a"));
  ASSERT_TRUE(devices.send(2, "b"));
  devices.keep_across_exec();

  const char* v1 = std::getenv("KV45_LPT_FD1");
  const char* v2 = std::getenv("KV45_LPT_FD2");
  ASSERT_NE(v1, nullptr);
  ASSERT_NE(v2, nullptr);
  // A file has no process behind it and is handed over with -1; a command carries its process id,
  // so that the next program can wait for it.
  EXPECT_EQ(std::string(std::strchr(v1, ':')), ":-1");
  EXPECT_GT(std::atoi(std::strchr(v2, ':') + 1), 0);
  EXPECT_EQ(std::getenv("KV45_LPT_FD3"), nullptr);
  EXPECT_FALSE(cloexec(handed_fd(v1)));
  EXPECT_FALSE(cloexec(handed_fd(v2)));
  // Numbers are taken now because adopt_inherited removes the variables, after which v1 and v2
  // must not be read.
  const int fd1 = handed_fd(v1), fd2 = handed_fd(v2);

  // The switch did not happen: the program carries on with its devices.
  devices.adopt_inherited();
  EXPECT_EQ(std::getenv("KV45_LPT_FD1"), nullptr);
  EXPECT_EQ(std::getenv("KV45_LPT_FD2"), nullptr);
  EXPECT_TRUE(cloexec(fd1));
  EXPECT_TRUE(cloexec(fd2));
  EXPECT_TRUE(devices.send(1, "c"));
  EXPECT_TRUE(devices.finish(1));
  EXPECT_TRUE(devices.finish(2));
  EXPECT_EQ(dir.read("LPT1.PRN"), "ac");
  EXPECT_EQ(dir.read("two.txt"), "b");
}

TEST_F(PrinterDevicesTest, AdoptsOnlyUsableHandOvers) {
  const int writable = ::open("taken.prn", O_WRONLY | O_CREAT, 0644);
  // The same file opened for reading only: an open descriptor is not enough, it must be writable.
  const int readonly = ::open("taken.prn", O_RDONLY);
  ASSERT_GE(writable, 3);
  ASSERT_GE(readonly, 3);
  struct Case {
    std::string value;
    bool adopted;
  };
  const Case cases[] = {
      {std::to_string(writable) + ":-1", true},
      {std::to_string(readonly) + ":-1", false},
      {"1:-1", false},
      {"2", false},
      {"x:1", false},
      {std::to_string(writable) + ":1x", false},
      {"1000000:-1", false},
  };
  for (const Case& c : cases) {
    // A new object for each case, so port 3 starts closed and is open only if this value was
    // accepted.
    PrinterDevices d;
    ::setenv("KV45_LPT_FD3", c.value.c_str(), 1);
    d.adopt_inherited();
    // The variable goes away whether or not its value was usable, so it cannot be taken up a
    // second time.
    EXPECT_EQ(std::getenv("KV45_LPT_FD3"), nullptr) << c.value;
    EXPECT_EQ(d.is_open(3), c.adopted) << c.value;
    if (c.adopted) {
      EXPECT_TRUE(d.send(3, "taken"));
      EXPECT_TRUE(d.finish(3));  // closes `writable`
    }
  }
  ::close(readonly);
  EXPECT_EQ(dir.read("taken.prn"), "taken");
}

// Marker that survives the exec. Without it the PrinterDevicesAfterExec tests skip themselves in
// an ordinary run.
constexpr const char* kExecChild = "KV_TEST_PRINTER_EXEC_CHILD";

TEST_F(PrinterDevicesTest, AJobContinuesInTheProgramStartedByExec) {
  // Exit status 4 makes finish fail in the started program, which shows that the status gets
  // there. That works because exec keeps the process id, and so the commands remain its children.
  bind(1, "|cat > handed.txt; exit 4");
  bind(2, "|cat > /dev/null; sleep 1");
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    PrinterDevices before;
    // _exit leaves without running destructors, so `before` does not give up its job, and without
    // the test framework's own exit work. Each step has its own code, which shows up in the
    // parent's check.
    if (!before.send(1, "first ")) ::_exit(10);
    // Shorter than the sleep of port 2's command, so finish leaves that command running and it has
    // to be handed over too.
    before.set_exit_wait_ms(100);
    if (!before.send(2, "done") || !before.finish(2)) ::_exit(12);  // left running
    before.keep_across_exec();
    ::setenv(kExecChild, "1", 1);
    // Hides the output of the nested test run, which would otherwise mix with this one's.
    const int null_fd = ::open("/dev/null", O_WRONLY);
    ::dup2(null_fd, STDOUT_FILENO);
    ::execl("/proc/self/exe", "test_platform",
            "--gtest_filter=PrinterDevicesAfterExec.TakesOverTheChannel", nullptr);
    ::_exit(11);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the started program failed its checks";
  // One unbroken stream: the first word came from the program before the exec, the second from the
  // one after it.
  EXPECT_EQ(dir.read("handed.txt"), "first second");
}

// The program started by exec in the test above.
TEST(PrinterDevicesAfterExec, TakesOverTheChannel) {
  if (!std::getenv(kExecChild)) GTEST_SKIP() << "runs only when started by the exec test";
  // Read before adopt_inherited, which removes the variable.
  const int fd = handed_fd(std::getenv("KV45_LPT_FD1"));
  ASSERT_GE(fd, 3);
  EXPECT_FALSE(cloexec(fd));
  PrinterDevices devices;
  devices.adopt_inherited();
  EXPECT_EQ(std::getenv("KV45_LPT_FD1"), nullptr);
  ASSERT_TRUE(devices.is_open(1));
  EXPECT_TRUE(cloexec(fd));
  EXPECT_TRUE(devices.send(1, "second"));
  // The same command, waited for: its exit status reaches this program.
  EXPECT_FALSE(devices.finish(1));
  // The command left running before the exec is reaped here once it ends.
  EXPECT_EQ(std::getenv("KV45_LPT_LINGERING"), nullptr);
  // Port 1's command was reaped by finish, so the child still running is the one port 2 left
  // behind.
  EXPECT_EQ(children(), Children::running);
  wait_until_reaped(devices);
  EXPECT_EQ(children(), Children::none);
}

// The files of a directory, sorted.
std::vector<std::string> files_in(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  // The error_code form gives no entries for a missing directory instead of throwing, so "no file
  // yet" and "no directory yet" look the same to callers.
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    names.push_back(dir + "/" + e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(PrinterDevicesTest, APdfPrinterMakesOneFilePerJob) {
  bind(1, "pdf:out");
  // Three sends belong to one job and make one page. The job, not the single send, decides what
  // goes into a file.
  EXPECT_TRUE(devices.send(1, "\x1b@"));
  EXPECT_TRUE(devices.send(1, "FIRST\r\n"));
  EXPECT_TRUE(devices.send(1, "\f"));
  EXPECT_TRUE(files_in("out").empty()) << "nothing before the job's end";
  EXPECT_TRUE(devices.finish(1));
  EXPECT_FALSE(devices.is_open(1));
  // The form feed separates two pages, and the last page needs none: finish puts it out as it
  // stands.
  EXPECT_TRUE(devices.send(1, "SECOND\r\n\fTHIRD"));
  EXPECT_TRUE(devices.finish(1));
  {
    PrinterDevices gone;  // a job that never ends leaves nothing
    EXPECT_TRUE(gone.send(1, "LOST\r\n\f"));
  }
  const std::vector<std::string> files = files_in("out");
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(test::pdf_page_text(files[0]), std::vector<PageText>{{"FIRST"}});
  // Taking files[0] as the first job relies on file names that sort in the order of the jobs.
  EXPECT_EQ(test::pdf_page_text(files[1]), (std::vector<PageText>{{"SECOND"}, {"THIRD"}}));
}

TEST_F(PrinterDevicesTest, APdfJobGivenUpLeavesNoFile) {
  bind(1, "pdf:out");
  EXPECT_TRUE(devices.send(1, "\x1b@HALF A CHART\r\n"));
  devices.give_up(1);
  EXPECT_FALSE(devices.is_open(1));
  wait_until_reaped(devices);
  EXPECT_TRUE(no_children_left());
  EXPECT_TRUE(files_in("out").empty());
  EXPECT_TRUE(devices.send(1, "WHOLE\r\n\f"));  // the next job is a new one
  EXPECT_TRUE(devices.finish(1));
  EXPECT_EQ(files_in("out").size(), 1u);
}

TEST_F(PrinterDevicesTest, APdfPrinterThatFailsLeavesNoFileAndStartsAfresh) {
  dir.write("not-a-directory", "");
  bind(1, "pdf:not-a-directory");
  EXPECT_FALSE(devices.send(1, "TRY")) << "a directory that cannot be used fails at once";
  EXPECT_FALSE(devices.is_open(1));
  EXPECT_EQ(devices.failure_reason(1),
            "no PDF written: not-a-directory is not a writable directory")
      << "in the PDF printer's words";

  bind(1, "pdf:out");
  EXPECT_TRUE(devices.send(1, "LOST\r\n\f"));
  // Swapping the directory for a plain file in the middle of a job moves the failure from send to
  // finish. remove takes only an empty directory, so it also relies on nothing having been written
  // yet.
  std::filesystem::remove("out");
  dir.write("out", "");  // gone by the job's end
  EXPECT_FALSE(devices.finish(1));
  EXPECT_FALSE(devices.is_open(1));
  EXPECT_EQ(devices.failure_reason(1), "no PDF written: out is not a writable directory");
  std::filesystem::remove("out");
  EXPECT_TRUE(devices.send(1, "AGAIN\r\n\f"));  // the job printed again
  EXPECT_TRUE(devices.finish(1));
  const std::vector<std::string> files = files_in("out");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(test::pdf_page_text(files[0]), std::vector<PageText>{{"AGAIN"}});
  EXPECT_EQ(dir.read("not-a-directory"), "");
}

TEST_F(PrinterDevicesTest, APdfPrinterCommandReceivesThePdf) {
  bind(2, "pdf:|cat > job.pdf");
  // The literal is split because E is a hex digit: written together, "\x1bE" would be read as one
  // longer escape.
  EXPECT_TRUE(devices.send(2,
                           "\x1b"
                           "E"
                           "ON PAPER\r\n\f"));
  EXPECT_TRUE(devices.finish(2));
  EXPECT_EQ(test::pdf_page_text(dir.path() + "/job.pdf"), std::vector<PageText>{{"ON PAPER"}});
  EXPECT_EQ(dir.read("job.pdf").substr(0, 5), "%PDF-");

  bind(2, "pdf:|cat > /dev/null; exit 3");
  EXPECT_TRUE(devices.send(2, "REFUSED\f"));
  EXPECT_FALSE(devices.finish(2));
  bind(2, "pdf:|echo ran > ran.txt");
  // A reset and a line end put no mark on a page, so the job succeeds without its command being
  // started.
  EXPECT_TRUE(devices.send(2, "\x1b@\r\n"));
  EXPECT_TRUE(devices.finish(2)) << "nothing on paper";
  EXPECT_FALSE(dir.exists("ran.txt")) << "nothing to print, no command";
  EXPECT_TRUE(no_children_left());
}

constexpr const char* kPdfExecChild = "KV_TEST_PDF_EXEC_CHILD";
// Both programs run from the same binary and share these strings. The heading ends without a form
// feed, so the reading has to continue on the same page although another program sends it.
const std::string kHeading = "\r\n\r\n\r\n     DAILY FORECAST FOR ADA\r\n";
const std::string kReading = "          A GOOD DAY\r\n\f";

TEST_F(PrinterDevicesTest, APdfJobContinuesInTheProgramStartedByExec) {
  bind(1, "pdf:out");
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    PrinterDevices before;
    if (!before.send(1, kHeading)) ::_exit(10);
    // No PDF exists yet at this point, so the page begun so far has to pass to the next program
    // along with the port.
    before.keep_across_exec();
    ::setenv(kPdfExecChild, "1", 1);
    const int null_fd = ::open("/dev/null", O_WRONLY);
    ::dup2(null_fd, STDOUT_FILENO);
    ::execl("/proc/self/exe", "test_platform",
            "--gtest_filter=PrinterDevicesAfterExec.FinishesThePdfJob", nullptr);
    ::_exit(11);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the started program failed its checks";
  const std::vector<std::string> files = files_in("out");
  ASSERT_EQ(files.size(), 1u) << "one job, one file";
  // Three empty lines, the heading and the reading on one page: the line position was carried over
  // as well as the text.
  EXPECT_EQ(
      test::pdf_page_text(files[0]),
      (std::vector<PageText>{{"", "", "", "     DAILY FORECAST FOR ADA", "          A GOOD DAY"}}))
      << "one page";
}

// The program started by exec in the test above.
TEST(PrinterDevicesAfterExec, FinishesThePdfJob) {
  if (!std::getenv(kPdfExecChild)) GTEST_SKIP() << "runs only when started by the exec test";
  PrinterDevices devices;
  devices.adopt_inherited();
  ASSERT_TRUE(devices.is_open(1));
  EXPECT_TRUE(devices.send(1, kReading));
  EXPECT_TRUE(devices.finish(1));
}

}  // namespace
}  // namespace kv
