// What --output makes of each kind of path, for root and for an ordinary
// user (as root, the runs that need one are made in a child that has become
// the user "nobody"). Device nodes and FIFOs are made in the test's own
// directory.

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "support/report_run.h"
#include "support/temp_dir.h"

namespace kv {
namespace {

using test::TempDir;

// Serves as user and as group number, both for the child process and for the files handed to it.
constexpr uid_t kNobody = 65534;

// Name, birth date and length are all fixed, so two runs give the same bytes and a file can be
// compared with standard output.
const std::vector<std::string> kReport = {"critical-days", "--name", "Ada", "--born",
                                          "1995-06-07",    "--days", "15"};

// What the report writes without --output; the successful cases expect exactly these bytes in
// their target.
std::string report_bytes() {
  return test::run_report(kReport).out;
}

// Uses lstat, so a symbolic link is described itself and not the file it points to; the link cases
// depend on that.
struct stat status_of(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st;
}

// Stops at end of file and at any read error. On a non-blocking descriptor an empty pipe that
// still has a writer therefore ends the loop instead of hanging the test.
std::string read_fd(int fd) {
  std::string s;
  char buf[4096];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) s.append(buf, std::size_t(n));
  return s;
}

// The report written to `path`: the exit status, and standard output and
// error. As `user` when root can become one.
test::ReportRun run_to(const std::string& path, bool ordinary_user) {
  std::vector<std::string> args = kReport;
  args.insert(args.end(), {"--output", path});
  // Without root there is no other user to become, and the caller already is an ordinary one, so
  // the run happens in this process.
  if (!ordinary_user || ::geteuid() != 0) return test::run_report(args);
  int pipe_fds[2];
  EXPECT_EQ(::pipe(pipe_fds), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipe_fds[0]);
    // The order matters: once setuid has given up root, the groups could no longer be changed.
    // Status 99 matches no expected status, so a failed switch shows up as a failed case.
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
      ::_exit(99);
    const test::ReportRun r = test::run_report(args);
    // One pipe carries both streams, split at the first NUL byte. The child then leaves by _exit,
    // which skips the exit handlers and buffered output it inherited from the test process.
    const std::string said = r.out + '\0' + r.err;
    (void)!::write(pipe_fds[1], said.data(), said.size());
    ::_exit(r.status);
  }
  ::close(pipe_fds[1]);
  // The parent has closed its own write end, otherwise this read would never see the end. Reading
  // comes before waitpid because a child with more output than the pipe holds would block and
  // never exit.
  const std::string said = read_fd(pipe_fds[0]);
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // If the child ended before writing, there is no NUL: the error text is then empty and the
  // status alone tells what happened.
  const std::size_t nul = said.find('\0');
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, said.substr(0, nul),
          nul == std::string::npos ? "" : said.substr(nul + 1)};
}

// One row of the table: make prepares the target, run_to writes the report to it, and check looks
// at what is left. The functions may share state through the variables they capture.
struct Target {
  const char* what;
  bool ordinary_user;  // run as an ordinary user
  // Makes the target in the directory; its path for --output, or "" when
  // the machine cannot make it (the case is skipped).
  std::function<std::string(const TempDir&)> make;
  int status;
  // What the target must be afterwards.
  std::function<void(const TempDir&, const test::ReportRun&)> check;
};

// Hands a file made by root to the user the child becomes. When the test is not run by root, the
// file already belongs to the right user and nothing is done.
void chown_to_user(const std::string& path) {
  if (::geteuid() == 0) {
    ASSERT_EQ(::lchown(path.c_str(), kNobody, kNobody), 0) << path;
  }
}

TEST(OutputTargets, EachKindOfPathBecomesWhatUsersExpectOfMinusO) {
  const std::string report = report_bytes();
  const bool root = ::geteuid() == 0;
  // Fixes the mode of new files whatever the caller's mask is: 0666 without 022 gives the 0644
  // expected below. The child inherits it too.
  const mode_t mask = ::umask(022);
  // Filled by the make function of the FIFO and descriptor cases, then read and closed by their
  // check.
  int pipe_fds[2] = {-1, -1};

  const Target targets[] = {
      {"a new file, with the mode of a new file", true,
       [](const TempDir&) { return std::string("new.txt"); }, 0,
       [&](const TempDir& d, const test::ReportRun&) {
         EXPECT_EQ(d.read("new.txt"), report);
         EXPECT_EQ(status_of("new.txt").st_mode & 07777, 0644u);
       }},
      {"a file of mode 0640 keeps it", true,
       [](const TempDir& d) {
         d.write("old.txt", "old");
         ::chmod("old.txt", 0640);
         chown_to_user("old.txt");
         return std::string("old.txt");
       },
       0,
       [&](const TempDir& d, const test::ReportRun&) {
         EXPECT_EQ(d.read("old.txt"), report);
         EXPECT_EQ(status_of("old.txt").st_mode & 07777, 0640u);
       }},
      {"a file of another owner keeps owner, group and mode when root replaces it", false,
       [root](const TempDir& d) {
         // Giving a file to another owner takes root, so for anyone else the empty path skips the
         // case.
         if (!root) return std::string();
         d.write("theirs.txt", "old");
         ::chmod("theirs.txt", 0604);
         chown_to_user("theirs.txt");
         return std::string("theirs.txt");
       },
       0,
       [&](const TempDir& d, const test::ReportRun&) {
         EXPECT_EQ(d.read("theirs.txt"), report);
         const struct stat st = status_of("theirs.txt");
         EXPECT_EQ(st.st_mode & 07777, 0604u);
         EXPECT_EQ(st.st_uid, kNobody);
         EXPECT_EQ(st.st_gid, kNobody);
       }},
      {"a read-only file is not replaced, as > would not", true,
       [](const TempDir& d) {
         // The directory is open to everyone, so putting a new file in its place would succeed;
         // only respect for the file's own mode gives the refusal.
         d.write("ro.txt", "old");
         ::chmod("ro.txt", 0444);
         chown_to_user("ro.txt");
         return std::string("ro.txt");
       },
       1,
       [](const TempDir& d, const test::ReportRun& r) {
         EXPECT_EQ(r.err, "KV45 critical-days: ro.txt cannot be written: Permission denied\n");
         EXPECT_EQ(d.read("ro.txt"), "old");
       }},
      {"a symbolic link writes its target and stays a link", true,
       [](const TempDir& d) {
         d.write("target.txt", "old");
         ::chmod("target.txt", 0600);
         chown_to_user("target.txt");
         ::symlink("target.txt", "link.txt");
         return std::string("link.txt");
       },
       0,
       [&](const TempDir& d, const test::ReportRun&) {
         EXPECT_TRUE(S_ISLNK(status_of("link.txt").st_mode));
         EXPECT_EQ(d.read("target.txt"), report);
         EXPECT_EQ(status_of("target.txt").st_mode & 07777, 0600u);
       }},
      {"a link to a missing file makes it", true,
       [](const TempDir&) {
         ::symlink("made.txt", "dangling.txt");
         return std::string("dangling.txt");
       },
       0,
       [&](const TempDir& d, const test::ReportRun&) {
         EXPECT_TRUE(S_ISLNK(status_of("dangling.txt").st_mode));
         EXPECT_EQ(d.read("made.txt"), report);
       }},
      {"a FIFO is written as it is, for its reader", true,
       [&](const TempDir&) {
         if (::mkfifo("fifo", 0666) != 0) return std::string();
         ::chmod("fifo", 0666);
         // A non-blocking open for reading returns although no writer exists yet, and having this
         // reader keeps the report's open from waiting. The FIFO's mode is set again beforehand
         // because the mask had cut 0666 to 0644.
         pipe_fds[0] = ::open("fifo", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
         return std::string("fifo");
       },
       0,
       [&](const TempDir&, const test::ReportRun&) {
         EXPECT_TRUE(S_ISFIFO(status_of("fifo").st_mode));
         EXPECT_EQ(read_fd(pipe_fds[0]), report);
         ::close(pipe_fds[0]);
       }},
      {"a descriptor's name is that descriptor", true,
       [&](const TempDir&) {
         if (::pipe2(pipe_fds, O_NONBLOCK) != 0) return std::string();
         // The number stays valid in a forked child, which inherits the open descriptors.
         return "/dev/fd/" + std::to_string(pipe_fds[1]);
       },
       0,
       [&](const TempDir&, const test::ReportRun&) {
         ::close(pipe_fds[1]);
         EXPECT_EQ(read_fd(pipe_fds[0]), report);
         ::close(pipe_fds[0]);
       }},
      {"a device node is written as it is and stays one", true,
       [](const TempDir&) {
         // Making a device node takes privileges, so an ordinary user skips this case.
         if (::mknod("null", S_IFCHR | 0666, ::makedev(1, 3)) != 0) return std::string();
         ::chmod("null", 0666);
         return std::string("null");
       },
       0,
       [](const TempDir&, const test::ReportRun& r) {
         EXPECT_EQ(r.err, "");
         EXPECT_TRUE(S_ISCHR(status_of("null").st_mode));
       }},
      {"a device that fails the write is a failure", true,
       [](const TempDir&) {
         if (::mknod("full", S_IFCHR | 0666, ::makedev(1, 7)) != 0) return std::string();
         ::chmod("full", 0666);
         return std::string("full");
       },
       1,
       [](const TempDir&, const test::ReportRun& r) {
         EXPECT_EQ(r.err, "KV45 critical-days: cannot write to full: No space left on device\n");
         EXPECT_TRUE(S_ISCHR(status_of("full").st_mode));
       }},
      {"a directory is refused", true,
       [](const TempDir&) {
         ::mkdir("dir", 0777);
         return std::string("dir");
       },
       1,
       [](const TempDir&, const test::ReportRun& r) {
         EXPECT_EQ(r.err, "KV45 critical-days: dir cannot be written: Is a directory\n");
         EXPECT_TRUE(S_ISDIR(status_of("dir").st_mode));
       }},
      {"- is standard output", true, [](const TempDir&) { return std::string("-"); }, 0,
       [&](const TempDir& d, const test::ReportRun& r) {
         EXPECT_EQ(r.out, report);
         EXPECT_FALSE(d.exists("-"));
       }},
      {"a writable file in a directory the user cannot write is written in place", true,
       [root](const TempDir& d) {
         ::mkdir("locked", 0777);
         // The file has to be made before its directory loses write permission.
         d.write("locked/file.txt", "old");
         ::chmod("locked/file.txt", 0666);
         chown_to_user("locked/file.txt");
         ::chmod("locked", 0555);
         // Root writes any directory: then only a user shows it.
         return root || ::access("locked", W_OK) != 0 ? std::string("locked/file.txt")
                                                      : std::string();
       },
       0,
       [&](const TempDir& d, const test::ReportRun&) {
         EXPECT_EQ(d.read("locked/file.txt"), report);
         ::chmod("locked", 0755);
       }},
  };
  for (const Target& t : targets) {
    // A new directory for each case, opened to all below so that the child can create files in it.
    // The cases use bare file names and so need it to be the current directory.
    TempDir dir;
    ::chmod(dir.path().c_str(), 0777);
    const std::string path = t.make(dir);
    if (path.empty()) {
      std::printf("skipped (this machine cannot make it): %s\n", t.what);
      continue;
    }
    const test::ReportRun r = run_to(path, t.ordinary_user);
    EXPECT_EQ(r.status, t.status) << t.what << ": " << r.err;
    if (t.status == 0) {
      EXPECT_EQ(r.err, "") << t.what;
    }
    t.check(dir, r);
    // No temporary file is left in the directory.
    std::size_t dot_files = 0;
    // Names beginning with a dot, other than the two every directory has, are counted as
    // leftovers, after failed runs as well.
    if (DIR* d = ::opendir(".")) {
      while (const dirent* e = ::readdir(d))
        dot_files +=
            e->d_name[0] == '.' && std::string(e->d_name) != "." && std::string(e->d_name) != "..";
      ::closedir(d);
    }
    EXPECT_EQ(dot_files, 0u) << t.what;
  }
  ::umask(mask);
}

}  // namespace
}  // namespace kv
