#pragma once
// NAMES.DAT records as the file stores them, for the tests that plant one.

#include <string>

namespace kv::test {

// 128 bytes: the name field (23) and the date field (10) padded with spaces,
// then 95 bytes of `rest`, so that a test can see the kept tail.
inline std::string name_record(const std::string& name, const std::string& date, char rest = ' ') {
  return name + std::string(23 - name.size(), ' ') + date + std::string(10 - date.size(), ' ') +
         std::string(95, rest);
}

}  // namespace kv::test
