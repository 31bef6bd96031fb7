/*
 * Checks ask(), which erases and draws what a Question describes and then waits for the kind of
 * answer it names: a choice key, a typed line or a date field. Keys are queued on the host first;
 * then the answer, the bells and the resulting screen are compared.
 */
#include "ui/question.h"

#include <gtest/gtest.h>

#include "support/scripted_host.h"

namespace kv {
namespace {

using test::ScriptedHost;
using test::text_at;

// Order matters: the single A lands on column 27, inside the first text, and repaints just that
// letter in bright white.
constexpr DrawnText kTexts[] = {
    {palette::cyan_on_blue, {12, 21, "Pick (A) or (B)?"}},
    {palette::bright_white, {12, 27, "A"}},
};
constexpr ErasedArea kErased[] = {{palette::cyan_on_blue, 13, 14, 21, 10}};

TEST(Question, KeyChoices) {
  struct Case {
    std::string keys;
    OtherKeys other;
    AnswerOutcome outcome;
    char choice;
    int bells;
  };
  const std::string f1 = key::extended(59);
  // A lower-case key is returned as its upper-case choice. With beep, an unlisted key rings once
  // and is dropped, so x, q and F1 give three bells; with choose it returns Z, Enter included. Esc
  // gives up under both.
  const Case cases[] = {
      {"b", OtherKeys::beep, AnswerOutcome::answered, 'B', 0},
      {"xq" + f1 + "A", OtherKeys::beep, AnswerOutcome::answered, 'A', 3},
      {"x" + key::esc, OtherKeys::beep, AnswerOutcome::gave_up, 0, 1},
      {"x", OtherKeys::choose, AnswerOutcome::answered, 'Z', 0},
      {f1, OtherKeys::choose, AnswerOutcome::answered, 'Z', 0},
      {key::enter, OtherKeys::choose, AnswerOutcome::answered, 'Z', 0},
      {key::esc, OtherKeys::choose, AnswerOutcome::gave_up, 0, 0},
  };
  for (const Case& c : cases) {
    ScriptedHost host;
    Console con{host};
    con.at(13, 21, "old answer");
    host.keys(c.keys);
    const Question q{.erased = kErased,
                     .texts = kTexts,
                     .choices = "AB",
                     .other_keys = c.other,
                     .other_choice = 'Z'};
    const QuestionAnswer a = ask(con, q);
    EXPECT_EQ(a.outcome, c.outcome) << c.keys;
    EXPECT_EQ(a.choice, c.choice) << c.keys;
    EXPECT_EQ(host.bells, c.bells) << c.keys;
    EXPECT_EQ(text_at(con, 12, 21, 16), "Pick (A) or (B)?");
    EXPECT_EQ(con.cell(12, 27).fg, 15) << "a later text overprints an earlier one";
    EXPECT_EQ(con.cell(12, 26).fg, 11);
    EXPECT_EQ(text_at(con, 13, 21, 10), std::string(10, ' ')) << "the area is erased";
  }
}

// The prompt takes ten columns from 29, so the typed answer starts at column 39.
TEST(Question, LineIsTypedAtItsPlaceAfterItsPrompt) {
  ScriptedHost host;
  Console con{host};
  host.type("42\r");
  const Question q{.kind = AnswerKind::line,
                   .answer_row = 14,
                   .answer_col = 29,
                   .answer_colours = palette::cyan_on_blue,
                   .line_prompt = "how many? "};
  const QuestionAnswer a = ask(con, q);
  EXPECT_FALSE(a.gave_up());
  EXPECT_EQ(a.line, "42");
  EXPECT_EQ(text_at(con, 14, 29, 12), "how many? 42");
}

// The question arms F10 itself, and the key leaves by exception, not as an answer marked as given
// up.
TEST(Question, ArmedF10LeavesAtOnce) {
  ScriptedHost host;
  Console con{host};
  host.press(key::f10);
  const Question q{.kind = AnswerKind::line, .arms_f10 = true, .answer_row = 14, .answer_col = 31};
  EXPECT_THROW(ask(con, q), F10Pressed);
}

// Eight digits complete the field without Enter. The accepted date is a Friday, weekday 5, and the
// re-entry message is still on row 19 afterwards.
TEST(Question, RejectedDateIsShownAndAskedAgain) {
  ScriptedHost host;
  Console con{host};
  host.type("02301995");  // 30 February
  host.type("06091995");
  constexpr DrawnText texts[] = {{palette::yellow_on_black, {17, 22, "hint text here"}}};
  const Question q{.texts = texts, .kind = AnswerKind::date_field};
  const QuestionAnswer a = ask(con, q);
  EXPECT_FALSE(a.gave_up());
  EXPECT_EQ(a.date, (CalendarDate{6, 9, 1995.0f}));
  EXPECT_EQ(a.check.weekday, 5);
  EXPECT_EQ(host.bells, 1);
  EXPECT_EQ(text_at(con, 17, 22, 14), "hint text here") << "the question is drawn again";
  EXPECT_EQ(text_at(con, 19, 23, 34), "        PLEASE RE-ENTER...        ");
}

}  // namespace
}  // namespace kv
