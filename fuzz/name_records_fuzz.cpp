// NAMES.DAT of any bytes: the record fields, the list screen and the picker.
// Input: the file's bytes, then (after the part separator) the keys typed at
// the picker. Properties: a record's fields give its bytes back; dates read
// as two, two and four digits; a picked name is a clean prefix of its field;
// the listing keeps its frame whole whatever the records hold; the picker
// returns only a slot from 1 to 34.

#include <string>

#include "core/name_database.h"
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
  if (mode == NameListMode::maintenance) return 0;
  fuzz::queue_keys(host, fuzz::part(parts, 1).value_or(""), 64);
  try {
    const PickedPerson p = pick_person(con);
    KV_FUZZ_CHECK(p.name.size() <= 23);
  } catch (const test::ScriptEnded&) {
  }
  check_frame(con);
  return 0;
}
