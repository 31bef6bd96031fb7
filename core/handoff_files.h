#pragma once
// FORECAST.DAT and COMPAT.DAT: what crosses a program switch.
//
// The files are written as they always were, for whatever reads them; the
// next program of the same running copy is handed the same records through
// the program switch itself (a Handoff) and reads those instead, so that two
// copies running in one directory never take each other's hand-off. A
// program started by hand has no Handoff and reads the files.

#include <optional>
#include <string>

namespace kv {

inline constexpr const char* kForecastFile = "FORECAST.DAT";
inline constexpr const char* kCompatFile = "COMPAT.DAT";

struct ForecastRecord {
  char output_flag = ' ';  // 'S' screen, 'P' printer too, ' ' idle
  std::string forecast_code = "   ";
  bool operator==(const ForecastRecord&) const = default;
};

// The hand-off records one program gave the next one of its running copy;
// a record it did not give is read from its file.
struct Handoff {
  std::optional<ForecastRecord> forecast;
  std::optional<char> compat_token;
  bool operator==(const Handoff&) const = default;
};

ForecastRecord read_forecast_record(const Handoff& handed = {});
// Writes only the fields of the record, keeping bytes 5 to 128.
void write_forecast_record(const ForecastRecord& record);
void write_output_flag(char flag);

// At the main program's start: keeps the output flag (the handed one when
// there is one), blanks both fields in the file. Returns the kept flag.
char take_forecast_marker(const Handoff& handed = {});

char read_compat_token(const Handoff& handed = {});
void write_compat_token(char token);

}  // namespace kv
