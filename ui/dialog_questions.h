#pragma once
// The questions the request dialog of KV45 and the comparison dialog of
// KV45MOD3 ask alike, inside the main frame: a date around the target date
// field, a person's name, and a birth date.

#include <array>
#include <string_view>

#include "ui/question.h"

namespace kv::dialog {

inline constexpr Scheme kText = palette::cyan_on_blue;
inline constexpr Scheme kHint = palette::yellow_on_black;
inline constexpr Scheme kAbortHint = palette::yellow_on_blue;
inline constexpr int kQuestionRow = 12;
inline constexpr int kQuestionCol = 21;

// The texts of a date question around the target date field: the question
// on row 12 and the field's frame on row 14 ("for the ...?   -  -").
constexpr std::array<DrawnText, 9> target_date_texts(std::string_view question,
                                                     std::string_view field_frame) {
  return {{{kText, {kQuestionRow, kQuestionCol, question}},
           {kText, {14, 29, "                                     "}},
           {kHint, {17, 22, "   Press <Enter> for Current Date   "}},
           {kHint, {18, 22, "    or ENTER DATE AS MM-DD-YYYY     "}},
           {kHint, {19, 22, " Example: June 9, 1995 = 06-09-1995 "}},
           {kAbortHint, {21, 30, "Press <ESC> to abort!                "}},
           {kAbortHint, {14, 48, "              "}},
           {kText, {14, 27, field_frame}},
           {palette::blue_background, {11, 36, "          "}}}};
}

constexpr Question target_date_question(std::span<const DrawnText> texts) {
  return {.texts = texts, .kind = AnswerKind::date_field, .field = DateFieldVariant::target};
}

// The texts of the name question: the question on row 12 and the two hints.
constexpr std::array<DrawnText, 3> person_texts(std::string_view question) {
  return {{{kText, {kQuestionRow, kQuestionCol, question}},
           {kHint, {17, 22, "           ENTER FULL NAME           "}},
           {kHint, {18, 22, "   OR ENTER `X' FOR NAME DATABASE!   "}}}};
}

inline constexpr ErasedArea kPersonErased[] = {{kText, 13, 20, 22, 38}};

// The name is typed at row 14, column 31; from this question on F10 is armed.
constexpr Question person_question(std::span<const DrawnText> texts) {
  return {.erased = kPersonErased,
          .texts = texts,
          .kind = AnswerKind::line,
          .arms_f10 = true,
          .answer_row = 14,
          .answer_col = 31,
          .answer_colours = kText};
}

// Drawn once before the birth date question of a typed name.
inline constexpr DrawnText kBirthDateIntro[] = {
    {kText, {kQuestionRow, kQuestionCol, "        What is the birthdate         "}},
    {kText, {14, 21, "                                      "}},
    {kText, {18, 22, "                                     "}},
};

inline constexpr DrawnText kBirthDateTexts[] = {
    {kHint, {17, 22, "      ENTER DATE AS MM-DD-YYYY       "}},
    {kHint, {19, 22, " Example: July 4, 1776 = 07-04-1776  "}},
    {kAbortHint, {21, 30, "Press <ESC> to abort!"}},
    {kAbortHint, {14, 37, "              "}},
    {kText, {14, 29, "to use?   -  -    "}},
};
inline constexpr Question kBirthDateQuestion{
    .texts = kBirthDateTexts, .kind = AnswerKind::date_field, .field = DateFieldVariant::birth};

}  // namespace kv::dialog
