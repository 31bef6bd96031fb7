// The Debian package: built from the release build tree, installed with apt-get,
// run from PATH and removed again. Installing a package changes the machine,
// so the test runs only as root with the packaging tools at hand, never over
// a kestravia package already there, and one at a time on the machine.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "shell.h"

namespace kv::e2e {
namespace {

namespace fs = std::filesystem;

bool contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

// Whether dpkg holds a kestravia package in any state but "not installed".
bool package_present() {
  const std::string status = run_shell("dpkg-query -W -f='${Status}' kestravia 2>/dev/null").out;
  return !status.empty() && !contains(status, "not-installed");
}

// The record of the last `cmake --install`, which `make uninstall` reads; ""
// when there is none.
std::string install_manifest() {
  std::ifstream in(std::string(KV_BUILD_DIR) + "/install_manifest.txt", std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class MachineLock {
 public:
  MachineLock()
      : fd_(::open("/tmp/kestravia-package-test.lock", O_CREAT | O_RDWR | O_CLOEXEC, 0644)) {}
  ~MachineLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool take() { return fd_ >= 0 && ::flock(fd_, LOCK_EX) == 0; }

 private:
  int fd_;
};

const std::string kApt = "DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=120 ";

// Purges the package should the test stop while it is installed.
struct PurgeWhenLeft {
  ~PurgeWhenLeft() {
    if (package_present()) run_shell(kApt + "purge kestravia > /dev/null 2>&1");
  }
};

TEST(Package, DebInstallsRunsFromPathAndRemovesCleanly) {
  if (::geteuid() != 0) GTEST_SKIP() << "installing a package needs root";
  for (const char* tool : {"apt-get", "dpkg", "dpkg-deb", "dpkg-shlibdeps", "cpack"})
    if (run_shell(std::string("command -v ") + tool + " > /dev/null").status != 0)
      GTEST_SKIP() << tool << " is missing";
  if (!fs::exists(std::string(KV_BUILD_DIR) + "/CPackConfig.cmake"))
    GTEST_SKIP() << "no release build at " << KV_BUILD_DIR << " (make test makes it first)";
  MachineLock lock;
  ASSERT_TRUE(lock.take());
  if (package_present())
    GTEST_SKIP() << "a kestravia package is installed on this machine; left alone";

  const ScratchDir dir("kv-package");
  const std::string manifest_before = install_manifest();
  const ShellResult built = run_shell(
      "cpack -G DEB --config " + shell_quote(std::string(KV_BUILD_DIR) + "/CPackConfig.cmake") +
      " -B " + shell_quote(dir.path()) + " 2>&1");
  ASSERT_EQ(built.status, 0) << built.out;
  EXPECT_EQ(install_manifest(), manifest_before)
      << "making the package rewrote what uninstall reads";
  const std::string found = run_shell("ls " + shell_quote(dir.path()) + "/kestravia_*.deb").out;
  ASSERT_EQ(std::count(found.begin(), found.end(), '\n'), 1) << found;
  const std::string deb = found.substr(0, found.size() - 1);
  EXPECT_TRUE(contains(deb, "/kestravia_4.5-1_")) << deb;
  const std::string depends = run_shell("dpkg-deb -f " + shell_quote(deb) + " Depends").out;
  EXPECT_TRUE(contains(depends, "libc6")) << "computed from the shared libraries: " << depends;
  for (const char* library : {"libcairo2", "libfontconfig1"})
    EXPECT_TRUE(contains(depends, library)) << "the PDF printer's: " << depends;
  const std::string listing = run_shell("dpkg-deb -c " + shell_quote(deb)).out;
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);)
    EXPECT_TRUE(contains(line, " root/root ")) << line;
  for (const char* entry :
       {"./usr/bin/KV -> ../libexec/kestravia/KV45", "./usr/bin/KV45 -> ../libexec/kestravia/KV45",
        "./usr/libexec/kestravia/KV45MOD3", "./usr/libexec/kestravia/kv45-pdfprint",
        "./usr/share/man/man1/KV45.1.gz", "./usr/share/man/man1/kv45-pdfprint.1.gz",
        "./usr/share/man/man1/KV.1.gz -> KV45.1.gz", "./usr/share/doc/kestravia/copyright",
        "./usr/share/doc/kestravia/changelog.Debian.gz",
        "./usr/share/bash-completion/completions/KV45",
        "./usr/share/bash-completion/completions/KV -> KV45"})
    EXPECT_TRUE(contains(listing, entry)) << entry << "\n" << listing;

  // What a Debian maintainer would be told: no error, no warning, and the
  // installed size as dpkg counts it.
  if (run_shell("command -v lintian > /dev/null").status == 0) {
    const ShellResult lint = run_shell("lintian --pedantic --tag-display-limit 0 " +
                                       shell_quote(deb) + " 2>&1 | grep -v '^running with root'");
    EXPECT_EQ(lint.out, "") << lint.out;
  }
  const std::string size = run_shell("dpkg-deb -f " + shell_quote(deb) + " Installed-Size").out;
  // Each file's size in KiB rounded up, 1 KiB for each directory and link.
  const std::string counted = run_shell("d=$(mktemp -d) && dpkg-deb -x " + shell_quote(deb) + R"( "$d" &&
      find "$d" -mindepth 1 \( -type f -printf 'f %s\n' -o -printf 'o 0\n' \) |
      awk '{ k += $1 == "f" ? int(($2 + 1023) / 1024) : 1 } END { print k }'; rm -rf "$d")")
                                    .out;
  EXPECT_EQ(size, counted);

  const PurgeWhenLeft purge;
  const ShellResult installed = run_shell(kApt + "install " + shell_quote(deb) + " 2>&1");
  ASSERT_EQ(installed.status, 0) << installed.out;
  const ShellResult version = run_shell("cd / && env -i PATH=/usr/bin:/bin KV --version 2>&1");
  EXPECT_EQ(version.status, 0) << version.out;
  EXPECT_EQ(version.out, "KV45 (Kestravia) 4.5\n");

  const ShellResult removed = run_shell(kApt + "remove kestravia 2>&1");
  EXPECT_EQ(removed.status, 0) << removed.out;
  EXPECT_FALSE(package_present());
  for (const char* path : {"/usr/bin/KV", "/usr/bin/KV45", "/usr/libexec/kestravia",
                           "/usr/share/man/man1/KV45.1.gz", "/usr/share/man/man1/KV.1.gz",
                           "/usr/share/doc/kestravia"})
    EXPECT_FALSE(fs::exists(fs::symlink_status(path))) << path;
}

}  // namespace
}  // namespace kv::e2e
