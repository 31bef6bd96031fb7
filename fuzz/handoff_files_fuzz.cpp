// FORECAST.DAT and COMPAT.DAT of any bytes (or missing), as the programs
// read and write them around a program switch. Input: FORECAST.DAT, then
// COMPAT.DAT after the part separator. Properties: the fields read are the
// file's bytes; the start-up marker keeps the flag and blanks only the four
// field bytes; a write changes only its own bytes and reads back.

#include <algorithm>
#include <string>

#include "core/handoff_files.h"
#include "fuzz_input.h"

namespace {

using namespace kv;

constexpr std::size_t kRecord = 128;

char byte_at(const std::string& s, std::size_t i) {
  return i < s.size() ? s[i] : '\0';
}

// The file after writing `record` over bytes from..from+n of record 1.
std::string with_record_bytes(std::string file, std::size_t from, const std::string& bytes) {
  file.resize(std::max(file.size(), kRecord), '\0');
  file.replace(from, bytes.size(), bytes);
  return file;
}

void check_forecast(std::optional<std::string_view> bytes) {
  fuzz::put_file(kForecastFile, bytes);
  const std::string before(bytes.value_or(""));
  const ForecastRecord r = read_forecast_record();
  KV_FUZZ_CHECK(r.output_flag == byte_at(before, 0));
  KV_FUZZ_CHECK(r.forecast_code.size() == 3);
  for (std::size_t i = 0; i < 3; ++i) KV_FUZZ_CHECK(r.forecast_code[i] == byte_at(before, i + 1));

  KV_FUZZ_CHECK(take_forecast_marker() == byte_at(before, 0));
  const std::string marked = with_record_bytes(before, 0, "    ");
  KV_FUZZ_CHECK(fuzz::file_bytes(kForecastFile) == marked);

  const ForecastRecord written{byte_at(before, 5), std::string(before.substr(0, 2))};
  write_forecast_record(written);
  std::string code = written.forecast_code;
  code.resize(3, ' ');
  KV_FUZZ_CHECK(fuzz::file_bytes(kForecastFile) ==
                with_record_bytes(marked, 0, std::string(1, written.output_flag) + code));
  const ForecastRecord back = read_forecast_record();
  KV_FUZZ_CHECK(back.output_flag == written.output_flag && back.forecast_code == code);

  write_output_flag('S');
  KV_FUZZ_CHECK(read_forecast_record().output_flag == 'S');
  KV_FUZZ_CHECK(read_forecast_record().forecast_code == code);
}

void check_compat(std::optional<std::string_view> bytes) {
  fuzz::put_file(kCompatFile, bytes);
  const std::string before(bytes.value_or(""));
  KV_FUZZ_CHECK(read_compat_token() == byte_at(before, 0));
  const char token = byte_at(before, 1);
  write_compat_token(token);
  KV_FUZZ_CHECK(read_compat_token() == token);
  std::string after = before.empty() ? std::string(1, token) : before;
  after[0] = token;
  KV_FUZZ_CHECK(fuzz::file_bytes(kCompatFile) == after);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const fuzz::InTempDir in_temp_dir;
  const auto parts = fuzz::split_parts({reinterpret_cast<const char*>(data), size});
  check_forecast(size == 0 ? std::nullopt : fuzz::part(parts, 0));
  check_compat(fuzz::part(parts, 1));
  return 0;
}
