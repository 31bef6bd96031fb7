// NAMES.DAT of any bytes: the record fields, the list screen, the picker and
// an entry stored. Input parts: the file's bytes, the keys typed at the
// picker, the entry's number (one byte) and name, its birth date.
// Properties: a record's fields give its bytes back; dates read as two, two
// and four digits; a picked name is a clean prefix of its field; the listing
// keeps its frame whole whatever the records hold; the picker returns only a
// slot from 1 to 34; storing an entry changes its own record alone (and
// blanks the slots before it that the file did not hold).

#include <algorithm>
#include <string>

#include "core/name_database.h"
#include "core/record_file.h"
#include "fuzz_input.h"
#include "support/scripted_host.h"
#include "ui/console.h"
#include "ui/name_list_screen.h"

namespace {

using namespace kv;

void check_record(const std::string& bytes) {
  const NameRecord r = parse_name_record(bytes);
  std::string whole = bytes.substr(0, kNameRecordSize);
  whole.resize(kNameRecordSize, '\0');
  KV_FUZZ_CHECK(format_name_record(r) == whole);
  KV_FUZZ_CHECK(birth_date_display(r).size() == 10);
  const CalendarDate d = birth_date_of(r);
  KV_FUZZ_CHECK(d.month >= 0 && d.month <= 99 && d.day >= 0 && d.day <= 99);
  KV_FUZZ_CHECK(d.year >= 0 && d.year <= 9999);
  const std::string name = picked_name(r);
  KV_FUZZ_CHECK(r.name.compare(0, name.size(), name) == 0);
  KV_FUZZ_CHECK(name.find("  ") == std::string::npos);
}

void check_frame(const Console& con) {
  for (int r = 5; r <= 21; ++r) {
    KV_FUZZ_CHECK(con.cell(r, 1).ch == 186);
    KV_FUZZ_CHECK(con.cell(r, 80).ch == 186);
  }
  KV_FUZZ_CHECK(con.cell(4, 1).ch == 201 && con.cell(22, 80).ch == 188);
}

void check_listing(const std::string& file) {
  bool was_past_end = false;
  for (int n = 1; n <= kNameSlots; ++n) {
    bool past_end = false;
    const NameRecord r = read_name_record(n, &past_end);
    KV_FUZZ_CHECK(past_end == (file.size() <= std::size_t(n - 1) * kNameRecordSize));
    KV_FUZZ_CHECK(!was_past_end || past_end);
    was_past_end = past_end;
    if (!past_end) check_record(file.substr(std::size_t(n - 1) * kNameRecordSize, kNameRecordSize));
  }
}

// Entry n stored over the file: record n takes the fields (the rest of an
// existing record kept), a slot between the old end and n is blank, and no
// other byte changes.
void check_store(const std::string& before, int n, std::string_view name, std::string_view date) {
  store_name_entry(n, name, date);
  const std::string after = fuzz::file_bytes(kNamesFile);
  const std::size_t size = kNameRecordSize, start = std::size_t(n - 1) * size;
  const std::size_t held = (before.size() + size - 1) / size;
  const std::size_t first_written = std::min(start, held * size);
  KV_FUZZ_CHECK(after.size() == std::max(before.size(), start + size));
  const std::size_t kept = std::min(first_written, before.size());
  KV_FUZZ_CHECK(after.compare(0, kept, before, 0, kept) == 0);
  for (std::size_t i = kept; i < first_written; ++i) KV_FUZZ_CHECK(after[i] == '\0');
  for (std::size_t i = first_written; i < start; ++i) KV_FUZZ_CHECK(after[i] == ' ');
  if (start + size < before.size())
    KV_FUZZ_CHECK(after.compare(start + size, std::string::npos, before, start + size) == 0);
  std::string old_record = start < before.size() ? before.substr(start, size) : std::string();
  old_record.resize(size, '\0');
  const std::string rest = start < before.size() ? old_record.substr(33) : std::string(95, ' ');
  KV_FUZZ_CHECK(after.substr(start, size) == fit_field(name, 23) + fit_field(date, 10) + rest);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const fuzz::InTempDir in_temp_dir;
  const auto parts = fuzz::split_parts({reinterpret_cast<const char*>(data), size});
  const std::string file(parts[0]);
  check_record(file);
  fuzz::put_file(kNamesFile, file);
  check_listing(file);

  test::ScriptedHost host;
  host.on_idle = [] { throw test::ScriptEnded(); };
  Console con(host);
  const NameListMode mode = file.size() % 2 ? NameListMode::maintenance : NameListMode::select;
  draw_name_list(con, mode);
  check_frame(con);
  if (mode == NameListMode::select) {
    fuzz::queue_keys(host, fuzz::part(parts, 1).value_or(""), 64);
    try {
      const PickedPerson p = pick_person(con);
      KV_FUZZ_CHECK(p.name.size() <= 23);
    } catch (const test::ScriptEnded&) {
    }
    check_frame(con);
  }
  if (const auto entry = fuzz::part(parts, 2); entry && !entry->empty())
    check_store(file, 1 + uint8_t((*entry)[0]) % kNameSlots, entry->substr(1),
                fuzz::part(parts, 3).value_or(""));
  return 0;
}
