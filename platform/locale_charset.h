#pragma once
// The character set of the locale that the environment names for character
// types (LC_ALL, LC_CTYPE, LANG): whether the screen goes out in UTF-8 or in
// seven bits, and how typed text arrives.

#include "platform/input_charset.h"

namespace kv {

struct LocaleCharset {
  bool utf8 = false;
  InputCharset input;
};

// A name that gives UTF-8 as its character set (en_US.UTF-8), and C and
// POSIX, are taken at their word; other locales are looked up. A locale that
// is not installed here still tells by its name what the terminal was set up
// for (de_DE.ISO-8859-1@euro); without one in the name, seven bits.
LocaleCharset locale_charset();

// locale_charset().utf8.
bool locale_is_utf8();

}  // namespace kv
