#pragma once
// The comparison report every comparison test reaches: on 9 June 1995 Ada,
// born 24 January 1964, stands at the top of all three cycles and Bob, born
// 1 May 1987, at their bottom.

#include <string>
#include <vector>

namespace kv::test {

// Rows 1 to 15 of the report on the screen, without trailing spaces.
inline std::vector<std::string> ada_and_bob_report_rows() {
  const std::string rule(60, '-');
  return {
      "",
      std::string(27, ' ') + "COMPATIBILITY COMPARISON!",
      std::string(9, ' ') + rule,
      std::string(35, ' ') + "COMPARING:",
      std::string(35, ' ') + "ADA & BOB",
      std::string(29, ' ') + "FOR DATE: 9 JUNE, 1995",
      std::string(9, ' ') + rule,
      "",
      std::string(16, ' ') + "THE 23-DAY PHYSICAL CYCLE IS-2 % COMPATIBLE.",
      "",
      std::string(16, ' ') + "THE 28-DAY EMOTIONAL CYCLE IS-5 % COMPATIBLE.",
      "",
      std::string(15, ' ') + "THE 33-DAY INTELLECTUAL CYCLE IS-2 % COMPATIBLE.",
      "",
      std::string(13, ' ') + "THE OVERALL COMPATIBLITY FOR THE ABOVE DATE IS-3 %.",
  };
}

}  // namespace kv::test
