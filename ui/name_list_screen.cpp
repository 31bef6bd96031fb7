/*
 * Draws the name slots in two halves of 17 rows and reads a slot number for the picker. Both forms
 * of the list share one drawing routine up to the command line and differ only in the title and
 * command texts. What is drawn later lies over what came before, so the order of the calls
 * matters. The picker only asks for the number: the list has to be on the screen before it is
 * called.
 */
#include "ui/name_list_screen.h"

#include <array>
#include <string>

#include "core/name_database.h"
#include "core/record_file.h"
#include "core/typed_number.h"
#include "core/upper_case.h"
#include "ui/console.h"
#include "ui/frame.h"

namespace kv {

namespace {

// Hides the constant of the same name from ui/frame.h, but only inside this unnamed namespace.
// Used directly in kv, the name would be ambiguous.
constexpr int kTitleRow = 3;
constexpr int kFrameRow = 4;
constexpr int kFrameInnerRows = 17;
constexpr int kFrameInnerCols = 78;
constexpr int kBannerRow = 1;
constexpr int kBannerCol = 27;
constexpr const char* kBanner = " Kestravia v.4.5 ";
constexpr int kFirstSlotRow = 5;
constexpr int kSlotsPerHalf = 17;
constexpr int kCommandRow = 23;

struct Half {
  int date_col;
  int name_col;
};
constexpr Half kLeftHalf{7, 18};
constexpr Half kRightHalf{46, 57};
// From column 46 this reaches column 79, just inside the frame's right edge at 80. From column 7
// it ends at 40, before the right half's numbers at 42.
constexpr int kBlankEntryWidth = 34;

struct ModeTexts {
  const char* title;
  const char* command_line;
};

const ModeTexts& texts_of(NameListMode mode) {
  static const ModeTexts maintenance{
      "                       NAME DATABASE MAINTENANCE PROGRAM                        ",
      "  (ESC)ape = Main Menu   (A)dd an Entry   (D)elete an Entry   (E)dit an Entry   "};
  static const ModeTexts select{
      "                         NAME DATABASE SELECT PROGRAM                           ",
      " Select a name by typing in the corresponding number and pressing <Enter>       "};
  return mode == NameListMode::maintenance ? maintenance : select;
}

struct HotLetters {
  int col;
  const char* text;
};
// The columns point into the maintenance command line, whose fourth character is the E of ESC. A
// change to that text has to move them too.
constexpr std::array<HotLetters, 4> kMaintenanceHotLetters{
    {{4, "ESC"}, {27, "A"}, {44, "D"}, {64, "E"}}};

// Where the picker's answer is typed: the end of the command line.
constexpr int kAnswerCol = 75;
constexpr std::size_t kAnswerWidth = 6;  // the rest of the row

std::string slot_number(int n) {
  std::string s = std::to_string(n) + ".";
  // Pads to four columns, so 7 becomes "  7." and 12 becomes " 12.". The number must have at most
  // three digits, or the unsigned padding count would wrap.
  return std::string(4 - s.size(), ' ') + s;
}

// Each label begins with the frame's side character because it starts on the left edge. The 1 + 4
// + 36 characters before it put the right half's number at column 42, so slots 1 and 18 share row
// 5.
void draw_slot_labels(Console& console) {
  for (int i = 0; i < kSlotsPerHalf; ++i) {
    const int n = i + 1;
    std::string label(1, char(186));
    label += slot_number(n);
    label.append(36, ' ');
    label += std::to_string(n + kSlotsPerHalf) + ".";
    console.at(kFirstSlotRow + i, 1, label);
  }
}

void draw_entry(Console& console, int n, const NameRecord& record) {
  const bool left = n <= kSlotsPerHalf;
  const Half& half = left ? kLeftHalf : kRightHalf;
  // Slot 18 gives 5 - 1 + (18 - 17) = 5, the same row as slot 1.
  const int row = kFirstSlotRow - 1 + (left ? n : n - kSlotsPerHalf);
  // An empty slot is blanked over its date and name together, so text from an earlier drawing of
  // it disappears.
  if (record.empty())
    console.at(row, half.date_col, std::string(kBlankEntryWidth, ' '));
  else
    console.at(row, half.date_col, birth_date_display(record));
  console.at(row, half.name_col, record.name);
}

// Blanks a rejected answer.
void clear_answer(Console& console) {
  console.at(palette::black_on_cyan, kCommandRow, kAnswerCol, std::string(kAnswerWidth, ' '));
}

// Asks at the answer place until the answer is not empty. The answer stops
// at column 80: a longer one would run on below the list and scroll it away.
std::string read_answer(Console& console) {
  for (;;) {
    console.move(kCommandRow, kAnswerCol);
    const std::string answer = console.read_line({}, kAnswerWidth);
    // ESC is no way out here: like an empty answer, it is blanked and the question stands.
    if (!answer.empty() && answer != key::esc) return answer;
    clear_answer(console);
  }
}

}  // namespace

void draw_name_entries(Console& console) {
  console.use(palette::white_on_blue);
  RecordFile file(kNamesFile, kNameRecordSize);
  for (int n = 1; n <= kNameSlots; ++n) {
    bool past_end = false;
    const std::string bytes = file.read(n, &past_end);
    // The remaining slots are not touched and keep what the screen already shows there.
    if (past_end) return;
    draw_entry(console, n, parse_name_record(bytes));
  }
}

void draw_name_command_line(Console& console, NameListMode mode) {
  console.at(palette::black_on_cyan, kCommandRow, 1, texts_of(mode).command_line);
  if (mode != NameListMode::maintenance) return;
  // This pair leaves the background as it is, so the letters stay on the command line's own.
  console.set_colours(palette::bright_letter);
  for (const HotLetters& hot : kMaintenanceHotLetters) console.at(kCommandRow, hot.col, hot.text);
}

namespace {

// Everything of the list screen up to its command line.
void draw_list_above_command_line(Console& console, std::string_view title) {
  console.use(palette::blue_on_black);
  console.clear();
  console.at(palette::blue_on_cyan, kTitleRow, 1, title);
  // The frame, banner and labels share these colours; the entries set their own.
  console.use(palette::yellow_on_blue);
  draw_frame(console, kFrameRow, 1, kFrameInnerRows, kFrameInnerCols);
  console.at(kBannerRow, kBannerCol, kBanner);
  // The labels must come before the entries, since each one writes 36 blanks across the left
  // half's date and name.
  draw_slot_labels(console);
  draw_name_entries(console);
}

}  // namespace

void draw_name_list(Console& console, NameListMode mode) {
  draw_list_above_command_line(console, texts_of(mode).title);
  draw_name_command_line(console, mode);
}

void draw_name_list(Console& console, const SelectTexts& texts) {
  draw_list_above_command_line(console, texts.title);
  console.at(palette::black_on_cyan, kCommandRow, 1, texts.command_line);
}

bool opens_name_list(std::string_view answer) {
  return answer.size() == 1 && upper_char(answer[0]) == 'X';
}

PickedPerson pick_person(Console& console) {
  console.use(palette::black_on_cyan);
  for (;;) {
    const std::string answer = read_answer(console);
    const long n = round_half_even(leading_number(answer));
    // The range is tested on the rounded number, the same one that selects the record. A number
    // outside it is blanked and asked for again.
    if (n >= 1 && n <= kNameSlots) {
      // A record beyond the end of the file reads as zero bytes: an empty
      // name and the date 0/0/0, which the dialog then asks for.
      const NameRecord record = read_name_record(int(n));
      return PickedPerson{picked_name(record), birth_date_of(record)};
    }
    clear_answer(console);
  }
}

}  // namespace kv
