#pragma once
// The fixed reading texts of the forecast report, one block of lines per reading code.

#include <span>
#include <string_view>

namespace kv {

// One reading: its code and its lines exactly as the report writes them, in order. A text line is
// the 10-space indent followed by at most 59 upper-case characters; an empty string_view is the
// blank line that separates two paragraphs. A block neither begins nor ends with a blank line.
struct Reading {
  std::string_view code;
  std::span<const std::string_view> lines;
};

// All 29 readings, in the order the report searches them.
std::span<const Reading> all_readings();

// The reading whose code equals `code` byte for byte (no case folding); nullptr when unknown.
const Reading* find_reading(std::string_view code);

}  // namespace kv
