#pragma once
// Typed numbers: the decimal value of their leading digits, leading spaces
// skipped, an optional sign and fraction taken; no digits give 0. The name
// database's entry numbers also take an exponent ("1e30" is huge, not 1).

#include <string_view>

namespace kv {

enum class NumberForm { plain, with_exponent };

// Never infinite: a value beyond a double's range is its largest value.
double leading_number(std::string_view text, NumberForm form = NumberForm::plain);

}  // namespace kv
