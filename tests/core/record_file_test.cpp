/*
 * Checks fixed-length record access to data files, and the two small hand-off records built for
 * passing state between programs, by comparing whole file contents afterwards. Records count from
 * 1, so record n starts at byte (n - 1) * length. File names are relative and resolve inside the
 * TempDir, which therefore has to exist before a file is opened. Cases that need a resource limit
 * or another user run in a child process, which hands its outcome back as a string.
 */
#include "core/record_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "core/handoff_files.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace kv {
namespace {

using test::run_in_child;
using test::TempDir;

TEST(RecordFile, MissingFileIsCreatedEmptyAndReadsZeroBytes) {
  TempDir dir;
  RecordFile f("X.DAT", 8);
  EXPECT_TRUE(dir.exists("X.DAT"));
  // Starts with the opposite of the expected value, so the check proves that read() sets it.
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
    // Record 7 starts at byte 24, past the 21 bytes present; "12" is padded with NULs to 4 bytes,
    // which makes the size 28.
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
  // Record 2 starts at byte 4, where only "e" is left. One byte is enough for the record not to
  // count as past the end.
  EXPECT_EQ(f.read(2, &past_end), std::string("e\0\0\0", 4));
  EXPECT_FALSE(past_end);
}

// A file size limit stands in for a full disk: the write stops part way.
TEST(RecordFile, WriteThatFailsPartWayLeavesTheFileAsItWas) {
  struct Case {
    int first;
    std::string bytes;
  };
  const std::string before = "aaaabbbbcc";
  // With a limit of 11 bytes, record 4 starts at byte 12, already beyond it; the write at record 2
  // has room for 7 of its 12 bytes, the one at record 3 for 3 of 4.
  const Case cases[] = {{4, "ddddeeee"}, {2, "XXXXYYYYZZZZ"}, {3, "QQQQ"}};
  for (const Case& c : cases) {
    TempDir dir;
    dir.write("X.DAT", before);
    const std::string seen = run_in_child([&] {
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{11, 11};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      try {
        RecordFile("X.DAT", 4).write_records(c.first, c.bytes);
      } catch (const DataFileError& e) {
        return std::string(e.what());
      }
      return std::string("written");
    });
    EXPECT_EQ(seen, "X.DAT cannot be written: file too large") << c.first;
    EXPECT_EQ(dir.read("X.DAT"), before) << c.first;
  }
}

TEST(RecordFile, RecordsCountAShortLastOne) {
  TempDir dir;
  EXPECT_EQ(RecordFile("X.DAT", 4).records(), 0);
  dir.write("X.DAT", "abcdefghi");
  // Nine bytes are two full records and one byte of a third.
  EXPECT_EQ(RecordFile("X.DAT", 4).records(), 3);
}

TEST(RecordFile, UncreatableFileNamesTheFileAndTheTrueCause) {
  TempDir dir;
  // Without write permission on the directory no file can be created in it. Root would pass over
  // the mode, hence the ordinary user below.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
  const std::string seen = run_in_child(
      [] {
        try {
          RecordFile f("FORECAST.DAT", 128);
        } catch (const DataFileError& e) {
          return e.file() + "|" + e.what();
        }
        return std::string("created");
      },
      test::ChildUser::ordinary);
  EXPECT_EQ(seen, "FORECAST.DAT|FORECAST.DAT cannot be opened: permission denied");
}

TEST(RecordFile, ReadOnlyFileIsReadAndRefusesWritesWithTheTrueCause) {
  TempDir dir;
  dir.write("FORECAST.DAT", "SHHL");
  ASSERT_EQ(::chmod("FORECAST.DAT", 0444), 0);
  // Lets another user reach the file, so that its own mode 0444 is what refuses the write.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  const std::string seen = run_in_child(
      [] {
        std::string text = RecordFile("FORECAST.DAT", 4).read(1) + "|";
        try {
          take_forecast_marker();
        } catch (const DataFileError& e) {
          text += e.what();
        }
        return text;
      },
      test::ChildUser::ordinary);
  EXPECT_EQ(seen, "SHHL|FORECAST.DAT cannot be written: permission denied");
  EXPECT_EQ(dir.read("FORECAST.DAT"), "SHHL");
}

TEST(ForecastMarker, FreshDirectoryGetsBlankRecord) {
  TempDir dir;
  EXPECT_EQ(take_forecast_marker(), '\0');
  // The record is 128 bytes: four blanks, then NULs.
  EXPECT_EQ(dir.read("FORECAST.DAT"), std::string("    ") + std::string(124, '\0'));
}

// The flag is the first byte as found. Taking it blanks bytes 1 to 4 and pads a shorter file to
// 128: "abcde" gives 'a' and leaves four blanks, "e" and 123 NULs.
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
  // Exactly one byte, with no padding or line break after it.
  EXPECT_EQ(dir.read("COMPAT.DAT"), "1");
}

}  // namespace
}  // namespace kv
