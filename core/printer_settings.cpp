#include "core/printer_settings.h"

#include <string_view>

#include "core/record_file.h"

namespace kv {

namespace {

constexpr std::size_t kSettingRecord = 128;

struct Style {
  char code;
  PrintStyle style;
};

// Print styles and the control bytes that select them (ESC/P).
constexpr Style kStyles[] = {
    {'4', {"\033@", true}},       // Lasers/Single Sheet: initialise
    {'5', {"\033E", false}},      // Near Letter Quality: emphasised
    {'6', {"\033!\004", false}},  // Compressed: master select, condensed
    {'7', {"\033!\024", false}},  // Compressed Bold: and double-strike
    {'9', {"", false}},           // Default/Most Printers: nothing
};
constexpr PrintStyle kUnrecognisedStyle{"\033@", false};

}  // namespace

char read_setting(const char* file) {
  return RecordFile(file, kSettingRecord).read(1)[0];
}

void write_setting(const char* file, char code) {
  RecordFile settings(file, kSettingRecord);
  settings.update(1, [code](std::string& r) { r[0] = code; });
  settings.sync();  // saved means saved: it lasts through a power cut
}

int selected_port() {
  switch (read_setting(kPortFile)) {
    case '2':
      return 2;
    case '3':
      return 3;
    default:
      return 1;
  }
}

const PrintStyle& print_style(char code) {
  for (const Style& s : kStyles)
    if (s.code == code) return s.style;
  return kUnrecognisedStyle;
}

}  // namespace kv
