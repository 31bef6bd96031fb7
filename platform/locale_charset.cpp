/*
 * Decides from the environment's locale name how typed bytes map to Unicode and whether the screen
 * is UTF-8. locale_charset tries the name alone first, then the installed locale, and last the
 * name again by way of by_codeset. Codeset names are folded before they are compared, so spelling
 * variants meet in one form.
 */
#include "platform/locale_charset.h"

#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <string_view>

namespace kv {

namespace {

// "UTF-8", "utf8" and "ISO_8859-1" as "utf8" and "iso88591".
std::string folded(std::string_view codeset) {
  std::string f;
  for (char c : codeset)
    if (c != '-' && c != '_') f += char(std::tolower(static_cast<unsigned char>(c)));
  return f;
}

// The locale name the environment gives for character types.
std::string_view ctype_locale_name() {
  // The first variable that is set and not empty wins, in the order POSIX gives; the view points
  // into the environment and lasts only until that variable changes.
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
    if (const char* v = std::getenv(name); v && *v) return v;
  return "C";
}

// The character set a locale name gives (de_DE.ISO-8859-1@euro), folded; "" without one.
std::string codeset_in_name(std::string_view name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return {};
  name = name.substr(dot + 1);
  return folded(name.substr(0, name.find('@')));
}

InputCharset seven_bits() {
  return InputCharset::single_byte({});
}

LocaleCharset by_codeset(const std::string& codeset) {
  if (codeset == "utf8") return {true, InputCharset::utf8()};
  if (codeset == "iso88591" || codeset == "latin1") {
    std::array<uint32_t, 128> latin1{};
    for (std::size_t i = 0; i < latin1.size(); ++i) latin1[i] = uint32_t(0x80 + i);
    return {false, InputCharset::single_byte(latin1)};
  }
  return {false, seven_bits()};
}

// The Unicode code points of the bytes 0x80-0xFF in locale `l`, a single-byte one.
InputCharset single_byte_input(locale_t l) {
  std::array<uint32_t, 128> unicode{};
  // MB_CUR_MAX and mbrtowc go by the thread's current locale, so `l` is set for the loop and the
  // former one put back before the caller frees `l`.
  const locale_t before = uselocale(l);
  if (MB_CUR_MAX == 1) {
    for (std::size_t i = 0; i < unicode.size(); ++i) {
      const char byte = char(0x80 + i);
      std::mbstate_t state{};
      wchar_t wc = 0;
      // Bytes that are no character in the locale keep their 0.
      if (std::mbrtowc(&wc, &byte, 1, &state) == 1) unicode[i] = uint32_t(wc);
    }
  }
  uselocale(before);
  return InputCharset::single_byte(unicode);
}

}  // namespace

LocaleCharset locale_charset() {
  const std::string_view name = ctype_locale_name();
  if (name == "C" || name == "POSIX") return {false, seven_bits()};
  const std::string named = codeset_in_name(name);
  if (named == "utf8") return {true, InputCharset::utf8()};
  // Null when the named locale is not installed; then only the name is left to go by.
  if (const locale_t l = newlocale(LC_CTYPE_MASK, "", locale_t(nullptr))) {
    LocaleCharset c;
    c.utf8 = folded(nl_langinfo_l(CODESET, l)) == "utf8";
    c.input = c.utf8 ? InputCharset::utf8() : single_byte_input(l);
    freelocale(l);
    return c;
  }
  return by_codeset(named);
}

bool locale_is_utf8() {
  return locale_charset().utf8;
}

}  // namespace kv
