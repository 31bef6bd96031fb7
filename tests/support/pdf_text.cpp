/*
 * Prints bytes to a PDF and reads PDFs back by running command line tools and searching their
 * output as plain strings. pdf_page_text takes the words found by pdf_words and places them on a
 * character grid. printout_page_text reaches the same PageText form straight from the printer
 * bytes, without a PDF. Both finish their pages with trim, so the results can be compared line by
 * line. Text from the PDF is brought to code page 437, where one byte is one column.
 */
#include "support/pdf_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/cp437.h"
#include "support/pdf_printer_program.h"

namespace kv::test {

namespace {

// In points: 66 lines of 12 make 792, a form of 11 inches.
constexpr double kLineHeight = 12.0;
constexpr std::size_t kLinesPerPage = 66;

// The space before the name keeps "id" from matching the end of a longer attribute name. A missing
// attribute gives an empty string, which number turns into 0.
std::string attribute(std::string_view tag, std::string_view name) {
  const std::string key = " " + std::string(name) + "=\"";
  const std::size_t at = tag.find(key);
  if (at == std::string_view::npos) return {};
  const std::size_t start = at + key.size();
  return std::string(tag.substr(start, tag.find('"', start) - start));
}

double number(std::string_view tag, std::string_view name) {
  return std::atof(attribute(tag, name).c_str());
}

// XML text with its entities and inner tags (<b>, <i>) resolved, as code
// page 437.
std::string cp437_of_xml(std::string_view xml) {
  // Works in two passes: tags and entities are resolved on the UTF-8 bytes first, then each code
  // point is converted, so multibyte characters pass through the first loop untouched.
  std::string utf8;
  for (std::size_t i = 0; i < xml.size(); ++i) {
    if (xml[i] == '<') {
      i = xml.find('>', i);
      if (i == std::string_view::npos) break;
      continue;
    }
    if (xml[i] != '&') {
      utf8 += xml[i];
      continue;
    }
    static const std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    bool known = false;
    for (const auto& [entity, c] : kEntities)
      if (xml.substr(i, entity.size()) == entity) {
        utf8 += c;
        // The loop's own increment steps over the last character of the entity: "&lt;" adds 3 here
        // and 1 there.
        i += entity.size() - 1;
        known = true;
        break;
      }
    // An entity outside the table keeps its ampersand, and the rest of it follows as ordinary
    // text.
    if (!known) utf8 += '&';
  }
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const uint8_t b = uint8_t(utf8[i]);
    const int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : 4;
    // The mask strips the length bits of the lead byte. For C3 A9, n is 2 and the mask 0x1F,
    // leaving 3; the loop then gives 3 << 6 | 0x29 = 0xE9.
    uint32_t cp = n == 1 ? b : b & (0x7F >> n);
    for (int k = 1; k < n && i + std::size_t(k) < utf8.size(); ++k)
      cp = (cp << 6) | (uint8_t(utf8[i + std::size_t(k)]) & 0x3F);
    i += std::size_t(n);
    const int ch = cp437_from_unicode(cp);
    // The '?' holds the place of a character without a code page 437 value, so the columns after
    // it do not move.
    out += ch < 0 ? '?' : char(ch);
  }
  return out;
}

// The elements <name ...>body</name> of a document, as (tag, body) pairs.
std::vector<std::pair<std::string_view, std::string_view>> elements(std::string_view doc,
                                                                    std::string_view name) {
  // The pairs are views into doc, which must outlive them.
  std::vector<std::pair<std::string_view, std::string_view>> out;
  // The space ends the name, so "page" does not match a longer element name; an element without
  // attributes is not found.
  const std::string open = "<" + std::string(name) + " ";
  const std::string close = "</" + std::string(name) + ">";
  for (std::size_t at = doc.find(open); at != std::string_view::npos; at = doc.find(open, at)) {
    const std::size_t tag_end = doc.find('>', at);
    const std::size_t body_end = doc.find(close, tag_end);
    if (tag_end == std::string_view::npos || body_end == std::string_view::npos) break;
    out.emplace_back(doc.substr(at, tag_end - at), doc.substr(tag_end + 1, body_end - tag_end - 1));
    // The search goes on from the closing tag, so elements of the same name must not be nested.
    at = body_end;
  }
  return out;
}

void trim(PageText& page) {
  // For a line of spaces alone, find_last_not_of gives npos, and npos + 1 is 0, so the whole line
  // is erased.
  for (std::string& line : page) line.erase(line.find_last_not_of(' ') + 1);
  while (!page.empty() && page.back().empty()) page.pop_back();
}

}  // namespace

std::string print_as_pdf(std::string_view bytes, const std::string& paper) {
  std::error_code ec;
  // A file left from an earlier run would otherwise be counted as part of this printout.
  std::filesystem::remove_all("out", ec);
  if (run_pdf_printer({"--directory", "out"}, bytes, paper).status != 0) return {};
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator("out", ec))
    files.push_back(std::filesystem::absolute(e.path()));
  // Exactly one file is expected; none or several count as a failure.
  return files.size() == 1 ? files[0] : std::string();
}

// The command's exit status is not reported; callers see a failure only as missing output.
std::string command_output(const std::string& command) {
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) throw std::runtime_error("cannot run " + command);
  std::string out;
  char buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  ::pclose(p);
  return out;
}

std::vector<PdfPage> pdf_words(const std::string& pdf_path, int first, int last) {
  std::string range;
  // last takes effect only together with a first above 0.
  if (first > 0) range = " -f " + std::to_string(first) + " -l " + std::to_string(last);
  const std::string doc =
      command_output("pdftotext -raw -bbox" + range + " '" + pdf_path + "' - 2>/dev/null");
  std::vector<PdfPage> pages;
  for (const auto& [tag, body] : elements(doc, "page")) {
    PdfPage page{number(tag, "width"), number(tag, "height"), {}};
    for (const auto& [wtag, wbody] : elements(body, "word"))
      page.words.push_back({number(wtag, "xMin"), number(wtag, "yMin"), number(wtag, "xMax"),
                            number(wtag, "yMax"), cp437_of_xml(wbody)});
    pages.push_back(std::move(page));
  }
  return pages;
}

std::vector<PdfTextRun> pdf_text_runs(const std::string& pdf_path) {
  const std::string doc =
      command_output("pdftohtml -xml -stdout -i -zoom 1 '" + pdf_path + "' 2>/dev/null");
  // A font is specified once, on the first page that uses it.
  std::vector<std::pair<std::string, double>> sizes;
  // Sizes are collected from the whole document before the runs, since a run may use a font
  // specified on an earlier page.
  for (std::size_t at = doc.find("<fontspec "); at != std::string::npos;
       at = doc.find("<fontspec ", at + 1)) {
    const std::string_view tag = std::string_view(doc).substr(at, doc.find('>', at) - at);
    sizes.emplace_back(attribute(tag, "id"), number(tag, "size"));
  }
  std::vector<PdfTextRun> runs;
  for (const auto& [ptag, pbody] : elements(doc, "page")) {
    const int page = int(number(ptag, "number"));
    for (const auto& [tag, body] : elements(pbody, "text")) {
      // The tags that mark bold text are gone after cp437_of_xml, so the raw body is searched; one
      // bold part makes the whole run bold.
      PdfTextRun run{page, number(tag, "left"), cp437_of_xml(body), 0,
                     body.find("<b>") != std::string_view::npos};
      for (const auto& [id, size] : sizes)
        if (id == attribute(tag, "font")) run.font_size = size;
      runs.push_back(run);
    }
  }
  return runs;
}

std::vector<std::string> pdf_fonts(const std::string& pdf_path) {
  const std::string listing = command_output("pdffonts '" + pdf_path + "' 2>/dev/null");
  std::vector<std::string> fonts;
  // Skips the heading down to the end of the dashed rule. An empty listing gives npos in both
  // searches and so no fonts.
  std::size_t at = listing.find("\n---");
  at = listing.find('\n', at + 1);
  while (at != std::string::npos && at + 1 < listing.size()) {
    const std::size_t end = listing.find('\n', at + 1);
    const std::string line = listing.substr(at + 1, end - at - 1);
    std::string name = line.substr(0, line.find(' '));
    // Removes a subset tag up to and including '+'. Without one, npos + 1 is 0 and nothing is
    // erased.
    name.erase(0, name.find('+') + 1);
    // Fixed columns: name, type, encoding, then "emb" at 72.
    fonts.push_back(name +
                    (line.size() > 75 && line.compare(72, 3, "yes") == 0 ? " embedded" : ""));
    at = end;
  }
  return fonts;
}

std::vector<PageText> pdf_page_text(const std::string& pdf_path, int first, int last) {
  constexpr double left_margin = 18.0;
  std::vector<PageText> pages;
  for (const PdfPage& page : pdf_words(pdf_path, first, last)) {
    PageText text;
    for (const PdfWord& w : page.words) {
      if (w.text.empty()) continue;
      // A word of five characters from x 54 to 90 has a pitch of 7.2, and (54 - 18) / 7.2 puts it
      // in column 5. Rounding absorbs small errors in the positions.
      const double pitch = (w.x_max - w.x_min) / double(w.text.size());
      const long col = std::lround((w.x_min - left_margin) / pitch);
      const long line = long(std::floor((w.y_min + w.y_max) / 2 / kLineHeight));
      if (col < 0 || line < 0) throw std::runtime_error("text outside the form: " + w.text);
      if (text.size() <= std::size_t(line)) text.resize(std::size_t(line) + 1);
      std::string& l = text[std::size_t(line)];
      if (l.size() < std::size_t(col) + w.text.size())
        l.resize(std::size_t(col) + w.text.size(), ' ');
      // A word drawn later replaces what stood in the same columns.
      l.replace(std::size_t(col), w.text.size(), w.text);
    }
    trim(text);
    pages.push_back(std::move(text));
  }
  return pages;
}

std::vector<PageText> printout_page_text(std::string_view bytes) {
  // The text between form feeds, line by line.
  std::vector<PageText> forms(1, PageText(1));
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\x1b') {
      // With the loop's increment this skips three bytes for ESC ! and two for other sequences. At
      // the end of the bytes substr gives an empty view, so nothing is read past them.
      i += bytes.substr(i + 1, 1) == "!" ? 2 : 1;  // ESC ! n, ESC @, ESC E
    } else if (c == '\f') {
      forms.emplace_back(1);
    } else if (c == '\r' && bytes.substr(i + 1, 1) == "\n") {
      forms.back().emplace_back();
      ++i;
    } else {
      // Byte 255 is a blank in code page 437; as a space it can be trimmed.
      forms.back().back() += uint8_t(c) == 255 ? ' ' : c;
    }
  }
  // Each cut into sheets of 66 lines; what ends at the top of a sheet has
  // not begun it.
  std::vector<PageText> pages;
  for (std::size_t f = 0; f < forms.size(); ++f) {
    const PageText& lines = forms[f];
    // Marks where this form's pages begin, so that dropping blank pages after the last form feed
    // cannot reach pages of earlier forms.
    const std::size_t first_page = pages.size();
    for (std::size_t top = 0; top < lines.size(); top += kLinesPerPage) {
      // 66 lines each ended by CR LF leave a 67th, empty entry; at top 66 it stops the loop, so
      // the form stays one page.
      if (top > 0 && top + 1 == lines.size() && lines[top].empty()) break;
      const auto end = lines.begin() + long(std::min(lines.size(), top + kLinesPerPage));
      pages.emplace_back(lines.begin() + long(top), end);
      trim(pages.back());
    }
    // After the last form feed, only the sheets up to the last text count.
    if (f + 1 == forms.size())
      while (pages.size() > first_page && pages.back().empty()) pages.pop_back();
  }
  return pages;
}

}  // namespace kv::test
