#pragma once
// Names are printed and shown in upper case: the letters a-z become A-Z,
// every other byte (code page 437 accents included) stays as it is.

#include <string>
#include <string_view>

namespace kv {

inline std::string upper_case(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

}  // namespace kv
