/*
 * Checks numbers in both directions: formatting them as text, and reading the number at the start
 * of typed text. Reading stops at the first character that does not fit, and callers choose
 * whether an exponent is accepted.
 */
#include "core/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "core/typed_number.h"

namespace kv {
namespace {

TEST(NumberText, IntegersAndReals) {
  struct Case {
    std::string text;
    std::string expected;
  };
  // A non-negative number has a space where the minus sign would stand, and a space follows each
  // number. Reals show at most seven significant digits, so 123456789 turns into 1.234568E+08, and
  // a fraction has no zero before its point.
  const Case cases[] = {
      {number_text(0L), " 0 "},         {number_text(5L), " 5 "},
      {number_text(1995L), " 1995 "},   {number_text(-1L), "-1 "},
      {number_text(-5L), "-5 "},        {number_text(0.25f), " .25 "},
      {number_text(0.5f), " .5 "},      {number_text(-0.5f), "-.5 "},
      {number_text(12.0f), " 12 "},     {number_text(33.79f), " 33.79 "},
      {number_text(1776.0f), " 1776 "}, {number_text(1234567.0f), " 1234567 "},
      {number_text(1.0e8f), " 1E+08 "}, {number_text(123456789.0f), " 1.234568E+08 "},
      {number_text(0.0f), " 0 "},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST(TypedNumbers, LeadingDigitsAndRounding) {
  struct Case {
    const char* text;
    long value;
  };
  // Halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Text without a leading number
  // counts as 0.
  const Case cases[] = {{"30abc", 30}, {"  66", 66}, {"abc", 0}, {"", 0},    {"2.5", 2},
                        {"3.5", 4},    {"0", 0},     {"-4", -4}, {"7 1", 7}, {"99999", 99999}};
  for (const Case& c : cases) EXPECT_EQ(round_half_even(leading_number(c.text)), c.value) << c.text;
}

// The entry numbers of the name database take an exponent too; no typed
// number is ever infinite.
TEST(TypedNumbers, TheFormWithAnExponent) {
  struct Case {
    const char* text;
    NumberForm form;
    double value;
  };
  // This string must outlive the table, which holds only a pointer to its characters.
  const std::string digits(400, '9');
  // In plain form "1e30" ends at the letter and gives 1. An exponent without digits is ignored, as
  // in "4e+", and a value too large is held at the largest finite double.
  const Case cases[] = {
      {"1e30", NumberForm::plain, 1},
      {"1e30", NumberForm::with_exponent, 1e30},
      {"2E-1", NumberForm::with_exponent, 0.2},
      {"3e", NumberForm::with_exponent, 3},
      {"4e+", NumberForm::with_exponent, 4},
      {" -.5e1x", NumberForm::with_exponent, -5},
      {"1e999", NumberForm::with_exponent, DBL_MAX},
      {"-1e999", NumberForm::with_exponent, -DBL_MAX},
      {digits.c_str(), NumberForm::plain, DBL_MAX},
      {"e5", NumberForm::with_exponent, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(leading_number(c.text, c.form), c.value) << c.text;
}

}  // namespace
}  // namespace kv
