#pragma once
// NAMES.DAT: the name database of 34 slots.

#include <string>
#include <string_view>

#include "core/calendar.h"

namespace kv {

inline constexpr const char* kNamesFile = "NAMES.DAT";
inline constexpr int kNameSlots = 34;
inline constexpr std::size_t kNameRecordSize = 128;

struct NameRecord {
  std::string name;        // 23 characters
  std::string birth_date;  // 10 characters
  std::string rest;        // bytes 34-128, written back as read
  bool empty() const { return birth_date.compare(0, 2, "  ") == 0; }
};

NameRecord parse_name_record(const std::string& bytes);
std::string format_name_record(const NameRecord& record);
// "MM-DD-YYYY" from the birth date field.
std::string birth_date_display(const NameRecord& record);
CalendarDate birth_date_of(const NameRecord& record);
// The name up to the first two consecutive spaces; else the field without
// its trailing spaces (and the zero bytes of a record the file ends in).
std::string picked_name(const NameRecord& record);

// Record n of NAMES.DAT (1 to 34), opening the file anew; a record beyond
// the end of the file reads as zero bytes and sets *past_end.
NameRecord read_name_record(int n, bool* past_end = nullptr);
// Writes record n whole. When n lies beyond the end of the file, the records
// between become empty entries (spaces), so no slot holds stray bytes; only
// records missing under the file's lock are filled, so a record another copy
// of the program has just added stays. A write that fails (DataFileError)
// leaves the file as it was; one that returns lasts through a power cut.
void write_name_record(int n, const NameRecord& record);
// Sets entry n's name and birth date fields (each cut or padded to its
// width) and keeps the rest of its record; written as write_name_record.
void store_name_entry(int n, std::string_view name, std::string_view birth_date);

}  // namespace kv
