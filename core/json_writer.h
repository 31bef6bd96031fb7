#pragma once
// A small JSON writer: objects, arrays, strings, integers and booleans,
// indented two spaces a level. Strings are UTF-8; quotes, backslashes and
// control characters are escaped.

#include <string>
#include <string_view>
#include <vector>

namespace kv {

class JsonWriter {
 public:
  JsonWriter& begin_object();
  JsonWriter& end_object();
  JsonWriter& begin_array();
  JsonWriter& end_array();
  // The name of the next member of the open object.
  JsonWriter& key(std::string_view name);
  JsonWriter& value(std::string_view text);
  JsonWriter& value(const char* text) { return value(std::string_view(text)); }
  JsonWriter& value(long number);
  JsonWriter& value(int number) { return value(long(number)); }
  JsonWriter& value(bool flag);

  // The document, ended by a line end, once every object and array is closed.
  std::string text() const { return out_ + "\n"; }

 private:
  void before_value();
  void open(char bracket);
  void close(char bracket);

  std::string out_;
  std::vector<bool> has_items_;  // per open object or array
  bool after_key_ = false;
};

std::string json_string(std::string_view text);

}  // namespace kv
