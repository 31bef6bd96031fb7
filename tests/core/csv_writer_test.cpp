/*
 * Checks that csv_record appends one CRLF-ended record per call, quoting fields that hold a comma,
 * quote, line feed or carriage return.
 */
#include "core/csv_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace kv {
namespace {

TEST(CsvWriter, FieldsAreQuotedOnlyWhenTheyMustBe) {
  std::string out;
  csv_record(out, {"plain", "", "a,b", "say \"hi\"", "two\nlines", "cr\r", "E* P+"});
  EXPECT_EQ(out, "plain,,\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\",\"cr\r\",E* P+\r\n");
  csv_record(out, {"x"});
  EXPECT_EQ(out.substr(out.size() - 3), "x\r\n");
}

}  // namespace
}  // namespace kv
