#include "core/record_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "core/handoff_files.h"
#include "support/temp_dir.h"

namespace kv {
namespace {

using test::TempDir;

TEST(RecordFile, MissingFileIsCreatedEmptyAndReadsZeroBytes) {
  TempDir dir;
  RecordFile f("X.DAT", 8);
  EXPECT_TRUE(dir.exists("X.DAT"));
  bool past_end = false;
  EXPECT_EQ(f.read(3, &past_end), std::string(8, '\0'));
  EXPECT_TRUE(past_end);
}

TEST(RecordFile, WritingExtendsAndKeepsBytesBeyond) {
  TempDir dir;
  dir.write("X.DAT", "abcdefghijklmnop-tail");
  {
    RecordFile f("X.DAT", 4);
    f.write(2, "WXYZ");
    f.write(7, "12");
  }
  const std::string bytes = dir.read("X.DAT");
  EXPECT_EQ(bytes.substr(0, 21), std::string("abcdWXYZijklmnop-tail"));
  EXPECT_EQ(bytes.size(), 28u);
  EXPECT_EQ(bytes.substr(24), std::string("12\0\0", 4));
}

TEST(RecordFile, ShortRecordReadsZeroPadded) {
  TempDir dir;
  dir.write("X.DAT", "abcde");
  RecordFile f("X.DAT", 4);
  bool past_end = true;
  EXPECT_EQ(f.read(2, &past_end), std::string("e\0\0\0", 4));
  EXPECT_FALSE(past_end);
}

TEST(RecordFile, UncreatableFileNamesTheFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores permissions";
  TempDir dir;
  ::chmod(dir.path().c_str(), 0500);
  try {
    RecordFile f("FORECAST.DAT", 128);
    FAIL();
  } catch (const DataFileError& e) {
    EXPECT_EQ(e.file(), "FORECAST.DAT");
    EXPECT_NE(std::string(e.what()).find("FORECAST.DAT"), std::string::npos);
  }
}

// Runs `body` in a child process, as an ordinary user when the test runs as
// root (whom permissions do not stop); returns what the body returned.
std::string as_ordinary_user(const std::function<std::string()>& body) {
  int out[2];
  if (::pipe(out) != 0) return "no pipe";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(out[0]);
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(1);
    const std::string text = body();
    (void)!::write(out[1], text.data(), text.size());
    ::_exit(0);
  }
  ::close(out[1]);
  std::string text;
  char buf[256];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) text.append(buf, std::size_t(n));
  ::close(out[0]);
  ::waitpid(pid, nullptr, 0);
  return text;
}

TEST(RecordFile, ReadOnlyFileIsReadAndRefusesWritesWithTheTrueCause) {
  TempDir dir;
  dir.write("FORECAST.DAT", "SHHL");
  ASSERT_EQ(::chmod("FORECAST.DAT", 0444), 0);
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  const std::string seen = as_ordinary_user([] {
    std::string text = RecordFile("FORECAST.DAT", 4).read(1) + "|";
    try {
      take_forecast_marker();
    } catch (const DataFileError& e) {
      text += e.what();
    }
    return text;
  });
  EXPECT_EQ(seen, "SHHL|FORECAST.DAT cannot be written: permission denied");
  EXPECT_EQ(dir.read("FORECAST.DAT"), "SHHL");
}

TEST(ForecastMarker, FreshDirectoryGetsBlankRecord) {
  TempDir dir;
  EXPECT_EQ(take_forecast_marker(), '\0');
  EXPECT_EQ(dir.read("FORECAST.DAT"), std::string("    ") + std::string(124, '\0'));
}

TEST(ForecastMarker, KeptFlagAndBytesBeyondRecordOne) {
  struct Case {
    std::string before;
    char flag;
  };
  const std::string tail(1 << 20, '\xA5');
  const Case cases[] = {{"SHHL" + std::string(124, 'z') + tail, 'S'},
                        {"PTHJ" + std::string(124, 'z'), 'P'},
                        {"abcde", 'a'},
                        {"", '\0'}};
  for (const Case& c : cases) {
    TempDir dir;
    dir.write("FORECAST.DAT", c.before);
    EXPECT_EQ(take_forecast_marker(), c.flag);
    std::string expected = c.before;
    if (expected.size() < 128) expected.resize(128, '\0');
    expected.replace(0, 4, "    ");
    EXPECT_EQ(dir.read("FORECAST.DAT"), expected);
  }
}

TEST(CompatToken, OneByteRecord) {
  TempDir dir;
  EXPECT_EQ(read_compat_token(), '\0');
  write_compat_token('1');
  EXPECT_EQ(dir.read("COMPAT.DAT"), "1");
}

}  // namespace
}  // namespace kv
