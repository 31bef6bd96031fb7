#pragma once
// Reads a PDF printout back with poppler's tools, and the text a printout's
// bytes put on paper, so that tests can hold the two against each other.

#include <string>
#include <string_view>
#include <vector>

namespace kv::test {

// Prints the bytes with the PDF printer program as one PDF into a fresh
// directory "out" of the current directory, KV45_PAPER set to `paper` (unset
// when empty): the file's path, or "" when that failed.
std::string print_as_pdf(std::string_view bytes, const std::string& paper = "");

// A page as lines of code page 437 text from the top of the form, trailing
// spaces removed and trailing blank lines dropped.
using PageText = std::vector<std::string>;

// One word as pdftotext -raw -bbox places it, in points from the page's top
// left; the words of a page come in the order they were drawn. (Without -raw,
// its layout analysis joins words one blank apart in condensed print.)
struct PdfWord {
  double x_min, y_min, x_max, y_max;
  std::string text;  // code page 437
};
struct PdfPage {
  double width = 0, height = 0;
  std::vector<PdfWord> words;
};
// Pages first to last (1-based; 0 for all).
std::vector<PdfPage> pdf_words(const std::string& pdf_path, int first = 0, int last = 0);

// A run of text as pdftohtml -xml sees it, with its font's size and weight.
struct PdfTextRun {
  int page;
  double left;
  std::string text;
  double font_size;
  bool bold;
};
std::vector<PdfTextRun> pdf_text_runs(const std::string& pdf_path);

// The fonts as pdffonts lists them, without their subset tags (for example
// DejaVuSansMono-Bold), each with "embedded" when it is.
std::vector<std::string> pdf_fonts(const std::string& pdf_path);

// The pages' text rebuilt from the word positions: lines 1/6 inch apart from
// the top edge, columns at the pitch of each word from the left margin (a
// quarter inch).
std::vector<PageText> pdf_page_text(const std::string& pdf_path, int first = 0, int last = 0);

// What printer bytes put on paper, page by page: form feeds end pages, CR LF
// ends lines, a page holds 66 lines (the text runs on to the next one), the
// print style sequences print nothing; after the last form feed only pages
// up to the last text count.
std::vector<PageText> printout_page_text(std::string_view bytes);

// The standard output of a shell command.
std::string command_output(const std::string& command);

}  // namespace kv::test
