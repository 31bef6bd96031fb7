#pragma once
// Comma-separated values as RFC 4180 has them: CRLF after every record, a
// field in double quotes when it holds a comma, a quote or a line end, and
// its quotes doubled.

#include <initializer_list>
#include <string>
#include <string_view>

namespace kv {

// Appends one record of these fields to `out`.
void csv_record(std::string& out, std::initializer_list<std::string_view> fields);
void append_csv_field(std::string& out, std::string_view field);

}  // namespace kv
