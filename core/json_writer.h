#pragma once
// A small JSON writer: objects, arrays, strings, integers and booleans,
// indented two spaces a level. Strings are UTF-8; quotes, backslashes and
// control characters are escaped. It appends to a string the caller owns and
// may empty at any time, so a long document is passed on as it is made.

#include <string>
#include <string_view>
#include <vector>

namespace kv {

class JsonWriter {
 public:
  explicit JsonWriter(std::string& out) : out_(out) {}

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
  // The line end after the document, once every object and array is closed.
  void end_document() { out_ += '\n'; }

 private:
  void before_value();
  void open(char bracket);
  void close(char bracket);

  std::string& out_;
  std::vector<bool> has_items_;  // per open object or array
  bool after_key_ = false;
};

std::string json_string(std::string_view text);
// Appends the JSON string of `text` to `out`.
void append_json_string(std::string& out, std::string_view text);

}  // namespace kv
