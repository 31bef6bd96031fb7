#include "core/record_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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
