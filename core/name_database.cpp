#include "core/name_database.h"

#include <algorithm>
#include <string_view>

#include "core/record_file.h"

namespace kv {

namespace {

constexpr std::size_t kNameWidth = 23;
constexpr std::size_t kDateWidth = 10;
constexpr std::size_t kRestWidth = kNameRecordSize - kNameWidth - kDateWidth;

struct DatePart {
  std::size_t from;
  std::size_t width;
};
// The field holds MMDDYYYY from offset 0, so "07041985  " shows as 07-04-1985 and its last two
// characters are not read.
constexpr DatePart kMonthChars{0, 2};
constexpr DatePart kDayChars{2, 2};
constexpr DatePart kYearChars{4, 4};

// The value of the digits at the start of the characters, spaces skipped
// wherever they stand; no leading digit gives 0.
int digits_value(std::string_view chars) {
  int value = 0;
  for (char c : chars) {
    if (c == ' ') continue;
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::string_view part_of(const std::string& field, DatePart part) {
  // substr() throws when the start lies past the end, so the start is clamped; the view is valid
  // only while field lives.
  return std::string_view(field).substr(std::min(part.from, field.size()), part.width);
}

}  // namespace

NameRecord parse_name_record(const std::string& bytes) {
  std::string whole = bytes.substr(0, kNameRecordSize);
  whole.resize(kNameRecordSize, '\0');
  return NameRecord{whole.substr(0, kNameWidth), whole.substr(kNameWidth, kDateWidth),
                    whole.substr(kNameWidth + kDateWidth)};
}

std::string format_name_record(const NameRecord& record) {
  // A record made from scratch gets spaces in the bytes nothing reads.
  return fit_field(record.name, kNameWidth) + fit_field(record.birth_date, kDateWidth) +
         fit_field(record.rest, kRestWidth);
}

std::string birth_date_display(const NameRecord& record) {
  const std::string field = fit_field(record.birth_date, kDateWidth);
  std::string shown(part_of(field, kMonthChars));
  shown += '-';
  shown += part_of(field, kDayChars);
  shown += '-';
  shown += part_of(field, kYearChars);
  return shown;
}

CalendarDate birth_date_of(const NameRecord& record) {
  const std::string& field = record.birth_date;
  CalendarDate date;
  date.month = int16_t(digits_value(part_of(field, kMonthChars)));
  date.day = int16_t(digits_value(part_of(field, kDayChars)));
  date.year = float(digits_value(part_of(field, kYearChars)));
  return date;
}

std::string picked_name(const NameRecord& record) {
  const std::string& field = record.name;
  const std::size_t double_space = field.find("  ");
  if (double_space != std::string::npos) return field.substr(0, double_space);
  // The explicit length 2 keeps the zero byte in the set; a plain literal would end before it.
  const std::size_t last = field.find_last_not_of(std::string_view(" \0", 2));
  return last == std::string::npos ? std::string() : field.substr(0, last + 1);
}

NameRecord read_name_record(int n, bool* past_end) {
  RecordFile file(kNamesFile, kNameRecordSize);
  return parse_name_record(file.read(n, past_end));
}

namespace {

// Records past the end are filled with blank ones up to n: only those that
// are not there, counted under the lock, so that none another copy has just
// added is blanked. The change lasts through a power cut once it returns.
void write_name_record_to(RecordFile& file, int n, const NameRecord& record) {
  file.lock();
  const int held = file.records();
  const int first = std::min(n, held + 1);
  std::string bytes;
  for (int gap = first; gap < n; ++gap) bytes += std::string(kNameRecordSize, ' ');
  bytes += format_name_record(record);
  file.write_records(first, bytes);
  file.sync();
}

}  // namespace

void write_name_record(int n, const NameRecord& record) {
  RecordFile file(kNamesFile, kNameRecordSize);
  write_name_record_to(file, n, record);
}

void store_name_entry(int n, std::string_view name, std::string_view birth_date) {
  RecordFile file(kNamesFile, kNameRecordSize);
  file.lock();  // the rest of the record is kept as it is now
  bool past_end = false;
  NameRecord record = parse_name_record(file.read(n, &past_end));
  if (past_end) record.rest = std::string(kRestWidth, ' ');  // a new record
  record.name = fit_field(name, kNameWidth);
  record.birth_date = fit_field(birth_date, kDateWidth);
  write_name_record_to(file, n, record);
}

}  // namespace kv
