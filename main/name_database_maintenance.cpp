#include "main/name_database_maintenance.h"

#include <cerrno>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/name_database.h"
#include "core/record_file.h"
#include "core/typed_number.h"
#include "ui/file_failure_line.h"
#include "ui/name_list_screen.h"
#include "ui/question.h"

namespace kv {

namespace {

// Every question is asked on row 23, below the frame, in one colour pair.
constexpr int kRow = 23;
constexpr Scheme kColours = palette::yellow_on_blue;
constexpr ErasedArea kBlankRow[] = {{kColours, kRow, kRow, 1, kCols}};

// The most characters an answer takes without running off its row.
constexpr std::size_t room_after(int col, std::string_view prompt) {
  return std::size_t(kCols + 1 - col) - prompt.size();
}

constexpr Question line_question(std::span<const ErasedArea> erased,
                                 std::span<const DrawnText> texts, int col,
                                 std::string_view prompt) {
  return Question{.erased = erased,
                  .texts = texts,
                  .kind = AnswerKind::line,
                  .answer_row = kRow,
                  .answer_col = col,
                  .answer_colours = kColours,
                  .line_prompt = prompt,
                  .answer_limit = room_after(col, prompt)};
}

// Delete: asked again over the earlier answer until it names a slot or 0.
constexpr DrawnText kDeleteTexts[] = {
    {kColours,
     {kRow, 2, " Which Entry do you want to Delete?                Enter ZERO to ABORT Delete!"}}};
constexpr int kDeleteAnswerCol = 38;
constexpr Question kDeleteQuestion = line_question(kBlankRow, kDeleteTexts, kDeleteAnswerCol, "");

// Add and Edit differ only in their question, the column of its "?" and
// the hint of Add.
struct ChangeWording {
  std::span<const DrawnText> texts;
  int answer_col;
};
constexpr DrawnText kAddTexts[] = {
    {kColours, {kRow, 1, " Which Entry do you want to Add?"}},
    {kColours, {kRow, 37, "IMPORTANT: Use the lowest number blank line"}}};
constexpr DrawnText kEditTexts[] = {{kColours, {kRow, 1, " Which Entry do you want to Edit?"}}};
constexpr ChangeWording kAdd{kAddTexts, 32};
constexpr ChangeWording kEdit{kEditTexts, 33};
constexpr std::string_view kNumberPrompt = "? ";

constexpr Question kNameQuestion = line_question(kBlankRow, {}, 2, "INPUT FULL NAME? ");
constexpr DrawnText kBirthDateTexts[] = {
    {kColours, {kRow, 22, "Input Date as: MMDDYYYY (no spaces)"}}};
constexpr Question kBirthDateQuestion = line_question(kBlankRow, kBirthDateTexts, 2, "BIRTHDATE? ");

std::string_view without_outer_spaces(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The answer's value as typed, an exponent included, rounded to the nearest
// integer; text that is not a number gives 0.
long entry_number(std::string_view answer) {
  return round_half_even(leading_number(answer, NumberForm::with_exponent));
}

bool names_a_slot(long n) {
  return n >= 1 && n <= kNameSlots;
}

void delete_entry(Console& con) {
  Question question = kDeleteQuestion;
  // The question text covers an earlier answer, except where one ran on to
  // column 80, past the text's end: that part is blanked first.
  ErasedArea earlier{kColours, kRow, kRow, kDeleteAnswerCol, 0};
  for (;;) {
    const QuestionAnswer answer = ask(con, question);
    if (answer.gave_up()) return;
    const long n = entry_number(answer.line);
    if (n == 0) return;
    if (names_a_slot(n)) {
      store_name_entry(int(n), "", "");
      return;
    }
    earlier.width = int(answer.line.size());
    question = line_question(std::span(&earlier, 1), kDeleteTexts, kDeleteAnswerCol, "");
  }
}

// The entry to add or edit, or 0 when the user gives up.
long ask_entry_number(Console& con, const ChangeWording& wording) {
  Question question = line_question(kBlankRow, wording.texts, wording.answer_col, kNumberPrompt);
  // Asked again at the same place; the earlier answer does not show through.
  ErasedArea earlier{kColours, kRow, kRow, wording.answer_col + int(kNumberPrompt.size()), 0};
  for (;;) {
    const QuestionAnswer answer = ask(con, question);
    if (answer.gave_up()) return 0;
    const long n = entry_number(answer.line);
    if (n == 0 || names_a_slot(n)) return n;
    earlier.width = int(answer.line.size());
    question = line_question(std::span(&earlier, 1), {}, wording.answer_col, kNumberPrompt);
  }
}

// Add and Edit: neither checks whether the entry is in use, and the name and
// birth date are stored as typed.
void change_entry(Console& con, const ChangeWording& wording) {
  const long n = ask_entry_number(con, wording);
  if (n == 0) return;
  const QuestionAnswer name = ask(con, kNameQuestion);
  if (name.gave_up()) return;
  const QuestionAnswer birth_date = ask(con, kBirthDateQuestion);
  if (birth_date.gave_up()) return;
  store_name_entry(int(n), name.line, without_outer_spaces(birth_date.line));
}

void run_command(Console& con, char command) {
  if (command == 'D')
    delete_entry(con);
  else
    change_entry(con, command == 'A' ? kAdd : kEdit);
}

bool is_command(char c) {
  return c == 'A' || c == 'D' || c == 'E';
}

// The entries and the command line again; a file that cannot be read leaves
// the entries as they were shown.
void redraw_changing_parts(Console& con, std::optional<DataFileError>& failure) {
  try {
    draw_name_entries(con);
  } catch (const DataFileError& e) {
    if (!failure) failure = e;
  }
  draw_name_command_line(con, NameListMode::maintenance);
}

// The list screen and its key loop, until ESC.
void maintain(Console& con) {
  std::optional<DataFileError> failure;
  try {
    draw_name_list(con, NameListMode::maintenance);
  } catch (const DataFileError& e) {
    failure = e;
    draw_name_command_line(con, NameListMode::maintenance);
  }
  for (;;) {
    if (failure) show_file_failure(con, *failure);
    const std::string k = con.wait_key();
    if (k == key::esc) return;
    const char command = upper_key(k);
    if (!is_command(command)) continue;
    if (failure) clear_file_failure(con, palette::blue_on_black);
    failure.reset();
    try {
      run_command(con, command);
    } catch (const DataFileError& e) {
      failure = e;
    }
    redraw_changing_parts(con, failure);
  }
}

}  // namespace

Step name_database_maintenance(MainProgram& program) {
  Console& con = program.console;
  try {
    maintain(con);
  } catch (const F10Pressed&) {
    // The list screen covers the whole screen, not only the menu's frame:
    // an armed F10 brings the menu back whole.
    return Step::redraw_main_menu;
  }
  return Step::redraw_main_menu;
}

}  // namespace kv
