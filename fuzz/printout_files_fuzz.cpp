// The files a printed chart reads (NUMLINES.DAT, DEALERID.DAT, TYPESTYL.DAT)
// of any bytes, and a request around them: the cover sheet and the chart go
// to the scripted printer. Input parts: NUMLINES.DAT, DEALERID.DAT,
// TYPESTYL.DAT, then the request: the day count, the spacing, the start
// date and the name. Properties: the typed-number rule stays finite; the
// printout holds no control byte beyond line ends, form feeds and the print
// style's own sequence; without page ends only the cover sheet and the
// chart end in a form feed; the chart ends with its form feed.

#include <cmath>
#include <string>

#include "core/calendar.h"
#include "core/number_text.h"
#include "core/printer_settings.h"
#include "core/printout_files.h"
#include "core/record_file.h"
#include "core/typed_number.h"
#include "fuzz_input.h"
#include "printouts/cover_sheet.h"
#include "printouts/printed_chart.h"
#include "support/scripted_host.h"
#include "ui/console.h"
#include "ui/print_channel.h"

namespace {

using namespace kv;

uint8_t byte_at(std::string_view s, std::size_t i) {
  return i < s.size() ? uint8_t(s[i]) : 0;
}

ChartRequest request_of(std::string_view r) {
  ChartRequest q;
  q.day_count = int16_t(1 + byte_at(r, 0) % 120);
  q.spacing = LineSpacing(byte_at(r, 1) % 3);
  q.start_date = {int16_t(1 + byte_at(r, 2) % 12), int16_t(1 + byte_at(r, 3) % 28), 1995.0f};
  q.birth_date = {int16_t(1 + byte_at(r, 4) % 12), int16_t(1 + byte_at(r, 5) % 28), 1960.0f};
  q.start_day_number = day_number(q.start_date);
  q.start_weekday = weekday_index(q.start_day_number);
  q.birth_weekday = weekday_index(day_number(q.birth_date));
  q.days = days_lived(day_number(q.birth_date), q.start_day_number);
  q.name = std::string(r.substr(std::min<std::size_t>(r.size(), 6), 60));
  q.cover_sheet = CoverSheet::yes;
  return q;
}

void check_typed_number(std::string_view text) {
  KV_FUZZ_CHECK(!std::isnan(leading_number(text)));
  const long lines = round_half_even(leading_number(text.substr(0, 2)));
  KV_FUZZ_CHECK(lines >= -9 && lines <= 99);
}

std::size_t count(const std::string& s, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

// The printout without the print style's sequences: only line ends and form
// feeds may be left of the control bytes.
void check_control_bytes(std::string printed, std::string_view style) {
  if (!style.empty())
    for (std::size_t at; (at = printed.find(style)) != std::string::npos;)
      printed.erase(at, style.size());
  for (char c : printed) {
    const auto b = uint8_t(c);
    KV_FUZZ_CHECK(b >= 0x20 || c == '\r' || c == '\n' || c == '\f');
    KV_FUZZ_CHECK(b != 0x7F);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const fuzz::InTempDir in_temp_dir;
  const auto parts = fuzz::split_parts({reinterpret_cast<const char*>(data), size});
  const std::string_view lines_file = parts[0];
  check_typed_number(lines_file);
  fuzz::put_file("NUMLINES.DAT", size == 0 ? std::nullopt : fuzz::part(parts, 0));
  fuzz::put_file(kDealerFile, fuzz::part(parts, 1));
  fuzz::put_file(kStyleFile, fuzz::part(parts, 2));
  fuzz::put_file(kPortFile, std::nullopt);

  test::ScriptedHost host;
  PrintChannel printer(host);
  const ChartRequest request = request_of(fuzz::part(parts, 3).value_or(""));
  PrintJob job{.printer = printer, .request = request, .today = host.today()};
  print_cover_sheet(job);
  print_chart(job);
  printer.flush();

  const std::string& printed = host.printed[1];
  const std::string_view style = print_style(read_setting(kStyleFile)).bytes;
  check_control_bytes(printed, style);
  KV_FUZZ_CHECK(printed.compare(0, style.size(), style) == 0);
  const std::size_t last_form_feed = printed.rfind('\f');
  KV_FUZZ_CHECK(last_form_feed != std::string::npos && last_form_feed + 3 >= printed.size());
  const long lines_per_page = round_half_even(leading_number(lines_file.substr(0, 2)));
  // The cover sheet's form feed and the chart's, and none between pages.
  if (lines_per_page < 7) KV_FUZZ_CHECK(count(printed, "\f") == 2);
  return 0;
}
