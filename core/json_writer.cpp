/*
 * Writes indented JSON to the caller's string, keeping only the nesting state itself. Keys, values
 * and opening brackets all pass through before_value, which places commas, line breaks and indents
 * from the has_items_ stack; closing brackets pop it. Begin and end calls must pair up, and each
 * value in an object needs its key first.
 */
#include "core/json_writer.h"

#include <charconv>
#include <cstdio>

namespace kv {

namespace {

bool plain(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  // Bytes from 0x80 up count as plain, so UTF-8 passes through unchanged.
  return u >= 0x20 && u != 0x7F && c != '"' && c != '\\';
}

void append_escaped(std::string& s, char c) {
  switch (c) {
    case '"':
      s += "\\\"";
      break;
    case '\\':
      s += "\\\\";
      break;
    case '\n':
      s += "\\n";
      break;
    case '\r':
      s += "\\r";
      break;
    case '\t':
      s += "\\t";
      break;
    default: {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(static_cast<unsigned char>(c)));
      s += escaped;
    }
  }
}

}  // namespace

void append_json_string(std::string& s, std::string_view text) {
  s += '"';
  for (std::size_t i = 0; i < text.size();) {
    std::size_t run = i;
    while (run < text.size() && plain(text[run])) ++run;
    s.append(text.data() + i, run - i);
    // The text ended without a character to escape, so text[run] must not be read.
    if (run == text.size()) break;
    append_escaped(s, text[run]);
    i = run + 1;
  }
  s += '"';
}

std::string json_string(std::string_view text) {
  std::string s;
  append_json_string(s, text);
  return s;
}

void JsonWriter::before_value() {
  // The key has already placed the comma and indent; its value stays on the same line.
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (has_items_.empty()) return;
  if (has_items_.back()) out_ += ',';
  has_items_.back() = true;
  out_ += '\n';
  out_.append(2 * has_items_.size(), ' ');
}

void JsonWriter::open(char bracket) {
  before_value();
  out_ += bracket;
  // Pushed after before_value, so the bracket counts as an item of its parent, not of itself.
  has_items_.push_back(false);
}

void JsonWriter::close(char bracket) {
  // An empty container closes on the same line, as {} or [].
  const bool had_items = has_items_.back();
  has_items_.pop_back();
  if (had_items) {
    out_ += '\n';
    // After the pop the size is the parent's depth, which lines the bracket up with the line that
    // opened it.
    out_.append(2 * has_items_.size(), ' ');
  }
  out_ += bracket;
}

JsonWriter& JsonWriter::begin_object() {
  open('{');
  return *this;
}
JsonWriter& JsonWriter::end_object() {
  close('}');
  return *this;
}
JsonWriter& JsonWriter::begin_array() {
  open('[');
  return *this;
}
JsonWriter& JsonWriter::end_array() {
  close(']');
  return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
  before_value();
  append_json_string(out_, name);
  out_ += ": ";
  after_key_ = true;
  return *this;
}

JsonWriter& JsonWriter::value(std::string_view text) {
  before_value();
  append_json_string(out_, text);
  return *this;
}

JsonWriter& JsonWriter::value(long number) {
  before_value();
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  out_.append(digits, std::size_t(end - digits));
  return *this;
}

JsonWriter& JsonWriter::value(bool flag) {
  before_value();
  out_ += flag ? "true" : "false";
  return *this;
}

}  // namespace kv
