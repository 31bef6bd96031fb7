/*
 * Checks how one program passes its running state to another: a Handover is encoded to bytes, put
 * in a file whose descriptor number travels in an environment variable, and taken up again after
 * an exec. The first tests stay in one process and compare the result with sample() through
 * same(). The later ones fork, because a successful exec replaces the caller; the child reports
 * through its exit status and through files in a temporary directory, which the parent reads back.
 */
#include "platform/program_switch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kv {
namespace {

namespace fs = std::filesystem;

Handover sample() {
  Handover h;
  // The explicit length of 13 keeps the embedded zero byte; built from the literal alone, the
  // string would stop after "KVC1".
  h.state = std::string("KVC1\0\x01\xff state", 13);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      // The character wraps at 256, so row 4, column 0 gives 320 and is stored as 64.
      h.shadow.cells[r][c] =
          Cell{uint8_t(r * 80 + c), uint8_t(c % 16), uint8_t(r % 8), (r + c) % 3 == 0};
      // Row 0 and column 0 are wholly unknown, since their product is 0; elsewhere a cell is
      // unknown when 7 divides r * c.
      h.shadow.known[r][c] = (r * c) % 7 != 0;
    }
  termios t{};
  t.c_iflag = 0x1234;
  t.c_lflag = 0x8a3b;
  t.c_cc[VMIN] = 1;
  h.original_mode = t;
  return h;
}

bool same(const Handover& a, const Handover& b) {
  if (a.state != b.state || !(a.shadow == b.shadow)) return false;
  if (a.original_mode.has_value() != b.original_mode.has_value()) return false;
  // Both sides agree on having a mode by now, so testing one is enough before dereferencing both.
  return !a.original_mode ||
         std::memcmp(&*a.original_mode, &*b.original_mode, sizeof(termios)) == 0;
}

TEST(Handover, EncodeDecodeRoundTrip) {
  const Handover h = sample();
  const auto back = decode_handover(encode_handover(h));
  ASSERT_TRUE(back);
  EXPECT_TRUE(same(*back, h));
  Handover no_mode = sample();
  no_mode.original_mode.reset();
  const auto back2 = decode_handover(encode_handover(no_mode));
  ASSERT_TRUE(back2);
  EXPECT_TRUE(same(*back2, no_mode));
}

TEST(Handover, DamagedBytesAreRefused) {
  const std::string bytes = encode_handover(sample());
  // Tries each length up to 64, then steps by 61 (64, 125, 186) to keep the run short. Those steps
  // can miss the longest truncation, so it is tested separately below.
  for (std::size_t n = 0; n < bytes.size(); n += n < 64 ? 1 : 61)
    ASSERT_FALSE(decode_handover(std::string_view(bytes).substr(0, n))) << n;
  EXPECT_FALSE(decode_handover(std::string_view(bytes).substr(0, bytes.size() - 1)));
  EXPECT_FALSE(decode_handover(bytes + "x"));
  std::string magic = bytes;
  magic[0] = 'X';
  EXPECT_FALSE(decode_handover(magic));
}

// Sets KV45_HANDOVER_FD for one test.
struct HandoverVariable {
  explicit HandoverVariable(const std::string& v) { setenv(kHandoverVariable, v.c_str(), 1); }
  // Runs even when an ASSERT leaves the test early, so the variable can't leak into the next test.
  ~HandoverVariable() { unsetenv(kHandoverVariable); }
};

TEST(Handover, TakenFromTheInheritedFileOnce) {
  const Handover h = sample();
  const int fd = make_handover_file(encode_handover(h));
  ASSERT_GT(fd, 2);
  HandoverVariable var(std::to_string(fd));
  const auto got = take_inherited_handover();
  ASSERT_TRUE(got);
  EXPECT_TRUE(same(*got, h));
  EXPECT_EQ(std::getenv(kHandoverVariable), nullptr);
  EXPECT_EQ(fcntl(fd, F_GETFD), -1) << "the file is closed";
  EXPECT_FALSE(take_inherited_handover());
}

TEST(Handover, BadVariablesAreIgnored) {
  const int other = open("/dev/null", O_RDONLY);
  // Covers text, numbers with a tail, standard descriptors, a negative number and an open
  // descriptor that holds no handover. The variable must be gone after each.
  for (const std::string& v :
       std::vector<std::string>{"", "abc", "1", "0", "-4", "3x", "99999", std::to_string(other)}) {
    HandoverVariable var(v);
    EXPECT_FALSE(take_inherited_handover()) << v;
    EXPECT_EQ(std::getenv(kHandoverVariable), nullptr) << v;
  }
  EXPECT_NE(fcntl(other, F_GETFD), -1) << "a file that is not a handover stays open";
  close(other);
}

TEST(ProgramSwitch, ProgramNamesArePlainFileNames) {
  for (const char* ok : {"KV45", "KV45MOD2", "KV"}) EXPECT_TRUE(is_plain_program_name(ok));
  for (const char* bad : {"", ".", "..", "../KV45", "/bin/sh", "a/b"})
    EXPECT_FALSE(is_plain_program_name(bad)) << bad;
}

TEST(ProgramSwitch, ExecutableDirectoryHoldsThisTest) {
  const std::string dir = executable_directory();
  ASSERT_FALSE(dir.empty());
  EXPECT_TRUE(fs::exists(fs::path(dir) / "test_platform"));
}

struct TempDir {
  fs::path path;
  TempDir() {
    std::string t = (fs::temp_directory_path() / "kv-switch-XXXXXX").string();
    // mkdtemp replaces the X characters in place, hence the writable string.
    path = mkdtemp(t.data());
  }
  ~TempDir() { fs::remove_all(path); }
};

// Runs exec_sibling in a child working in an empty directory; the child's
// exit status (99: exec_sibling returned, with errno in the file "errno").
int run_switch(const fs::path& bin, const fs::path& work, const std::string& name,
               const std::string& handover) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(work.c_str()) != 0) _exit(98);
    const int fd = make_handover_file(handover);
    exec_sibling(bin.string(), name, fd);
    // Reached only if the exec failed. The temporary stream is flushed and closed at the end of
    // this statement, which matters because _exit skips destructors. A leftover variable adds "
    // set", so comparing the file with a bare errno also proves it was unset.
    std::ofstream(work / ".." / "errno") << errno << (std::getenv(kHandoverVariable) ? " set" : "");
    _exit(99);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ProgramSwitch, ExecsTheSiblingWithTheHandoverAndNoArguments) {
  TempDir tmp;
  const fs::path bin = tmp.path / "bin", work = tmp.path / "work";
  fs::create_directories(bin);
  fs::create_directories(work);
  const fs::path script = bin / "KV45MOD2";
  // The paths are relative to the working directory, so the results land beside it and it can be
  // checked for being empty. cat reads from the descriptor's current offset, so a full match also
  // shows that the file was passed on positioned at its start.
  std::ofstream(script) << "#!/bin/sh\n"
                           "printf '%s' \"$#\" > ../args\n"
                           "cat <&\"$KV45_HANDOVER_FD\" > ../handover\n";
  fs::permissions(script, fs::perms::owner_all);
  const std::string handover = encode_handover(sample());
  ASSERT_EQ(run_switch(bin, work, "KV45MOD2", handover), 0);
  EXPECT_EQ(slurp(tmp.path / "args"), "0");
  EXPECT_EQ(slurp(tmp.path / "handover"), handover);
  EXPECT_TRUE(fs::is_empty(work)) << "nothing left in the working directory";
}

TEST(ProgramSwitch, NeverLooksInPathOrTheWorkingDirectory) {
  TempDir tmp;
  const fs::path bin = tmp.path / "bin", work = tmp.path / "work";
  fs::create_directories(bin);
  fs::create_directories(work);
  const fs::path decoy = work / "KV45";
  // If the decoy ran, the status would be 0 instead of 99.
  std::ofstream(decoy) << "#!/bin/sh\nexit 0\n";
  fs::permissions(decoy, fs::perms::owner_all);
  EXPECT_EQ(run_switch(bin, work, "sh", "x"), 99);
  EXPECT_EQ(slurp(tmp.path / "errno"), std::to_string(ENOENT));  // and the variable unset
  EXPECT_EQ(run_switch(bin, work, "KV45", "x"), 99);
  // Seen from bin this path does lead to the executable decoy, so EINVAL shows that the name
  // itself was refused.
  EXPECT_EQ(run_switch(bin, work, "../work/KV45", "x"), 99);
  EXPECT_EQ(slurp(tmp.path / "errno"), std::to_string(EINVAL));
}

}  // namespace
}  // namespace kv
