/*
 * Readers prefer the record handed over in memory and open the file only without one, while
 * writers go to the file alone. Both files are used through their record 1.
 */
#include "core/handoff_files.h"

#include "core/record_file.h"

namespace kv {

namespace {

constexpr std::size_t kForecastRecordSize = 128;

}  // namespace

ForecastRecord read_forecast_record(const Handoff& handed) {
  if (handed.forecast) return *handed.forecast;
  RecordFile file(kForecastFile, kForecastRecordSize);
  const std::string r = file.read(1);
  return {r[0], r.substr(1, 3)};
}

void write_forecast_record(const ForecastRecord& record) {
  RecordFile file(kForecastFile, kForecastRecordSize);
  // The flag is the first byte and the code the three after it; the edit happens inside the record
  // as read, which keeps its other bytes.
  file.update(1, [&](std::string& r) {
    r[0] = record.output_flag;
    r.replace(1, 3, fit_field(record.forecast_code, 3));
  });
}

void write_output_flag(char flag) {
  RecordFile file(kForecastFile, kForecastRecordSize);
  file.update(1, [&](std::string& r) { r[0] = flag; });
}

char take_forecast_marker(const Handoff& handed) {
  RecordFile file(kForecastFile, kForecastRecordSize);
  char kept = ' ';
  file.update(1, [&](std::string& r) {
    // The flag has to be saved before the blanking wipes it. The file is blanked even when a
    // handed record supplies the result.
    kept = r[0];
    r.replace(0, 4, "    ");
  });
  return handed.forecast ? handed.forecast->output_flag : kept;
}

char read_compat_token(const Handoff& handed) {
  if (handed.compat_token) return *handed.compat_token;
  RecordFile file(kCompatFile, 1);
  return file.read(1)[0];
}

void write_compat_token(char token) {
  RecordFile file(kCompatFile, 1);
  file.write(1, std::string(1, token));
}

}  // namespace kv
