#include "main/printer_setup_menu.h"

#include <optional>
#include <span>
#include <string>

#include "core/printer_settings.h"
#include "core/record_file.h"
#include "ui/file_failure_line.h"
#include "ui/frame.h"
#include "ui/question.h"

namespace kv {

namespace {

constexpr Scheme kHeading = palette::white_on_blue;
constexpr Scheme kItem = palette::yellow_on_blue;

constexpr DrawnText kMenuTexts[] = {
    {kHeading, {11, 24, "PRINTER PORT"}},
    {kHeading, {12, 24, "------------"}},
    {kItem, {13, 28, "LPT1:"}},
    {kItem, {14, 28, "LPT2:"}},
    {kItem, {15, 28, "LPT3:"}},
    {kItem, {16, 28, "Default"}},
    {kHeading, {11, 43, "PRINT STYLE"}},
    {kHeading, {12, 40, "-----------------"}},
    {kItem, {13, 43, "Lasers/Single Sheet"}},
    {kItem, {14, 43, "Near Letter Quality"}},
    {kItem, {15, 43, "Compressed"}},
    {kItem, {16, 43, "Compressed Bold"}},
    {kItem, {17, 43, "Default/Most Printers"}},
    {kHeading, {13, 25, "1."}},
    {kHeading, {14, 25, "2."}},
    {kHeading, {15, 25, "3."}},
    {kHeading, {13, 40, "4."}},
    {kHeading, {14, 40, "5."}},
    {kHeading, {15, 40, "6."}},
    {kHeading, {16, 40, "7."}},
    {kHeading, {16, 25, "8."}},
    {kHeading, {17, 40, "9."}},
    {kItem, {19, 15, "Change any item by pressing the corresponding number!"}},
    {kItem, {21, 28, "Press <ESC> when finished."}},
};

// A setting's code is the key that chooses it.
struct Choice {
  char code;
  int row;
};

struct SettingGroup {
  const char* file;
  int mark_col;
  std::span<const Choice> choices;  // the first is marked for an unrecognised code
};

constexpr Choice kPortChoices[] = {{'1', 13}, {'2', 14}, {'3', 15}, {'8', 16}};
constexpr Choice kStyleChoices[] = {{'4', 13}, {'5', 14}, {'6', 15}, {'7', 16}, {'9', 17}};
constexpr SettingGroup kGroups[] = {{kPortFile, 23, kPortChoices}, {kStyleFile, 38, kStyleChoices}};

constexpr std::string_view kCheckMark = "\xFB";

const SettingGroup* group_of(char code) {
  for (const SettingGroup& group : kGroups)
    for (const Choice& choice : group.choices)
      if (choice.code == code) return &group;
  return nullptr;
}

int row_of(const SettingGroup& group, char code) {
  for (const Choice& choice : group.choices)
    if (choice.code == code) return choice.row;
  return group.choices.front().row;
}

void draw_mark(Console& con, const SettingGroup& group, char code) {
  con.at(palette::green_on_blue, row_of(group, code), group.mark_col, kCheckMark);
}

void move_mark(Console& con, const SettingGroup& group, char code) {
  for (const Choice& choice : group.choices)
    con.at(palette::blue_background, choice.row, group.mark_col, " ");
  draw_mark(con, group, code);
}

// The code the file holds. A file that cannot be read is marked as an
// unrecognised code and its fault kept for row 24: the menu stays, so that
// the other setting can still be changed.
char stored_code(const SettingGroup& group, std::optional<DataFileError>& fault) {
  try {
    return read_setting(group.file);
  } catch (const DataFileError& e) {
    if (!fault) fault = e;
    return '\0';
  }
}

// The menu with both marks; the fault of a file that cannot be read.
std::optional<DataFileError> draw_menu(Console& con) {
  draw_title_box(con, palette::white_on_green_title);
  con.at(kTitleRow, kTitleCol, " *** PRINTER SETUP MENU *** ");
  con.blank_rows(palette::white_on_blue, 10, 21, 15, 48);
  draw_texts(con, kMenuTexts);
  std::optional<DataFileError> fault;
  for (const SettingGroup& group : kGroups) draw_mark(con, group, stored_code(group, fault));
  return fault;
}

// Stores the code; when that fails, the mark goes back to what the file holds
// and the fault is returned.
std::optional<DataFileError> store(Console& con, const SettingGroup& group, char code) {
  move_mark(con, group, code);
  try {
    write_setting(group.file, code);
    return std::nullopt;
  } catch (const DataFileError& e) {
    std::optional<DataFileError> fault = e;
    move_mark(con, group, stored_code(group, fault));
    return fault;
  }
}

}  // namespace

Step printer_setup_menu(MainProgram& program) {
  Console& con = program.console;
  bool failure_shown = false;
  auto show_failure = [&](const std::optional<DataFileError>& fault) {
    if (fault) show_file_failure(con, *fault);
    failure_shown = fault.has_value();
  };
  auto clear_failure = [&] {
    if (failure_shown) clear_file_failure(con, palette::black_on_black);
    failure_shown = false;
  };
  show_failure(draw_menu(con));
  for (;;) {
    std::string k;
    try {
      k = con.wait_key();
    } catch (const F10Pressed&) {
      clear_failure();
      throw;
    }
    if (k == key::esc) {
      clear_failure();
      return Step::abandon_to_main_menu;
    }
    const char code = upper_key(k);
    const SettingGroup* group = group_of(code);
    if (!group) continue;
    clear_failure();
    show_failure(store(con, *group, code));
  }
}

}  // namespace kv
