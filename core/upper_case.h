#pragma once
// The one upper-case rule of the system, for keys and for names alike: the
// letters a-z become A-Z, every other byte (code page 437 accents included)
// stays as it is.

#include <string>
#include <string_view>

namespace kv {

constexpr char upper_char(char c) {
  return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

inline std::string upper_case(std::string_view text) {
  std::string s(text);
  for (char& c : s) c = upper_char(c);
  return s;
}

}  // namespace kv
