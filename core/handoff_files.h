#pragma once
// FORECAST.DAT and COMPAT.DAT: what crosses a program switch.

#include <string>

namespace kv {

inline constexpr const char* kForecastFile = "FORECAST.DAT";
inline constexpr const char* kCompatFile = "COMPAT.DAT";

struct ForecastRecord {
  char output_flag = ' ';  // 'S' screen, 'P' printer too, ' ' idle
  std::string forecast_code = "   ";
};

ForecastRecord read_forecast_record();
// Writes only the fields of the record, keeping bytes 5 to 128.
void write_forecast_record(const ForecastRecord& record);
void write_output_flag(char flag);

// At the main program's start: keeps the output flag, blanks both fields.
// Returns the kept flag.
char take_forecast_marker();

char read_compat_token();
void write_compat_token(char token);

}  // namespace kv
