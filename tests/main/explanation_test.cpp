/*
 * Checks the biorhythm explanation at three levels: the page and printout tables themselves, the
 * screen drawn from them, and the bytes sent to the printer. The layout tests compare the tables
 * with row, column and indent figures written out here, without a console. The fixture tests then
 * queue keys on a scripted host, run the explanation and compare screen cells, bells, returned
 * step and printed bytes with what the same tables predict. Keys must be queued before the call,
 * because a script that runs dry ends the call with ScriptEnded.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "main/explain_biorhythm.h"
#include "main/explanation_pages.h"
#include "main/main_loop.h"
#include "main/main_menu.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"
#include "ui/console.h"
#include "ui/print_channel.h"

namespace kv {
namespace {

using test::ScriptedHost;
using test::ScriptEnded;
using test::TempDir;
using test::text_at;

// Expected from column 22 of row 22, directly under the page box, whose bottom border is on row
// 21.
const std::string kHint = "<Space Bar> to Continue - <M> for Menu";

// Where a marked letter stands: "(X)" or "`X'".
bool marked(std::string_view text, std::size_t at) {
  // A mark needs a neighbour on both sides, so the first and last characters of a text never
  // count. The check also keeps both index reads below in range, even for an empty text.
  if (at == 0 || at + 1 >= text.size()) return false;
  const char before = text[at - 1], after = text[at + 1];
  return (before == '(' && after == ')') || (before == '`' && after == '\'');
}

// The cycle states and the lone cycle letters stand between ` and '.
void expect_quoted_words(std::string_view text) {
  // The cast matters because isalpha is undefined for negative values, which a plain char above
  // 127 can have.
  auto is_letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
  std::size_t at = 0;
  while (at < text.size()) {
    if (!is_letter(text[at])) {
      ++at;
      continue;
    }
    // Takes the whole run of letters, so a state name inside a longer word is not mistaken for the
    // state. In "(P)hysical" the bracket splits the run, which leaves P as a word of its own.
    std::size_t end = at;
    while (end < text.size() && is_letter(text[end])) ++end;
    const std::string_view word = text.substr(at, end - at);
    const bool state = word == "UP" || word == "DOWN" || word == "CRITICAL";
    const bool lone = word == "P" || word == "E" || word == "I";
    if (state || (lone && !marked(text, at))) {
      EXPECT_TRUE(at > 0 && text[at - 1] == '`' && end < text.size() && text[end] == '\'') << text;
    }
    at = end;
  }
}

// Rows are screen rows counted from 1: {11, 4} covers rows 11 to 14.
struct Paragraph {
  int first_row;
  int lines;
};

struct PageLayout {
  std::vector<Paragraph> paragraphs;
  std::string letters;  // the letters shown in white
};

// One entry per page, in page order. The test indexes this table and the real pages with the same
// n, so a page added to one needs an entry in the other.
const std::vector<PageLayout> kLayouts = {
    {{{11, 4}}, "PEI"},
    {{{7, 3}, {11, 4}, {16, 3}}, "P"},
    {{{8, 2}, {11, 3}, {15, 3}}, "E"},
    {{{8, 2}, {11, 3}, {15, 4}}, "I"},
    {{{8, 2}, {11, 7}}, "C"},
};

TEST(ExplanationPages, LinesAndWhiteLettersFollowTheLayout) {
  const auto pages = explanation_pages();
  ASSERT_EQ(pages.size(), kLayouts.size());
  for (std::size_t n = 0; n < pages.size(); ++n) {
    SCOPED_TRACE("page " + std::to_string(n + 1));
    const ExplanationPage& page = pages[n];
    const PageLayout& layout = kLayouts[n];
    // Runs on across the paragraphs, because a page stores its lines as one flat list with no
    // paragraph breaks.
    std::size_t k = 0;
    for (const Paragraph& p : layout.paragraphs) {
      for (int l = 0; l < p.lines; ++l, ++k) {
        ASSERT_LT(k, page.lines.size());
        const ScreenText& t = page.lines[k].text;
        EXPECT_EQ(t.row, p.first_row + l);
        // A paragraph's first line is indented three columns. With the right edge at column 68,
        // that leaves it 51 characters, while later lines can use the full 54.
        EXPECT_EQ(t.col, l == 0 ? 18 : 15);
        EXPECT_LE(t.text.size(), 54u);
        EXPECT_LE(t.col + int(t.text.size()) - 1, 68) << t.text;  // inside the page box
        EXPECT_FALSE(t.text.empty() || t.text.front() == ' ' || t.text.back() == ' ');
        expect_quoted_words(t.text);
      }
    }
    // Catches lines the page has beyond those the layout accounts for.
    EXPECT_EQ(k, page.lines.size());

    // Every marked occurrence of the page's letters, and nothing else, turns white.
    std::set<std::pair<int, int>> expected, highlighted;
    std::set<int> quoted_rows;
    // Builds the expected positions from the page text itself, so rewording a page needs no change
    // here unless the number of marked letters changes.
    for (const auto& [colours, t] : page.lines)
      for (std::size_t i = 0; i < t.text.size(); ++i)
        if (layout.letters.find(t.text[i]) != std::string::npos && marked(t.text, i)) {
          // Turns an offset in the text into a screen column: offset 5 in a line starting at
          // column 18 is column 23.
          expected.insert({t.row, t.col + int(i)});
          // Reading the character before is in range here, since marked() has already refused
          // offset 0.
          if (t.text[i - 1] == '`') quoted_rows.insert(t.row);
        }
    for (const auto& [colours, w] : page.letters) {
      ASSERT_EQ(w.text.size(), 1u);
      highlighted.insert({w.row, w.col});
      // A white letter is drawn over a line already on the page, so it must fall within that
      // line's columns and repeat the same character; otherwise it would overwrite the text.
      bool over_its_letter = false;
      for (const auto& [line_colours, t] : page.lines)
        if (t.row == w.row && w.col >= t.col && w.col < t.col + int(t.text.size()))
          over_its_letter = t.text[std::size_t(w.col - t.col)] == w.text[0];
      EXPECT_TRUE(over_its_letter) << w.row << "," << w.col;
    }
    EXPECT_EQ(highlighted, expected);
    // The sets drop duplicates, so this counts distinct positions: one on the fifth page (n is 4)
    // and three on each of the others.
    EXPECT_EQ(highlighted.size(), n == 4 ? 1u : 3u);
    if (n >= 1 && n <= 3) {  // the quoted letters stand in the second paragraph
      const Paragraph& second = layout.paragraphs[1];
      EXPECT_FALSE(quoted_rows.empty());
      for (int r : quoted_rows) {
        EXPECT_GE(r, second.first_row);
        EXPECT_LT(r, second.first_row + second.lines);
      }
    }
  }
}

TEST(ExplanationPrintout, LinesFollowTheLayout) {
  struct Heading {
    int line;
    int indent;
    std::string_view text;
  };
  const Heading headings[] = {
      {1, 30, "WHAT IS A BIORHYTHM? "},   {2, 30, "-------------------- "},
      {9, 31, "--- (P)hysical ---"},      {22, 31, "--- (E)motional ---"},
      {34, 30, "--- (I)ntellectual ---"}, {47, 27, "--- Critical or Zero days ---"},
  };
  const std::vector<std::pair<int, int>> paragraphs = {
      {5, 3},  {11, 2}, {14, 3}, {18, 3}, {24, 2}, {27, 3},
      {31, 2}, {36, 2}, {39, 3}, {43, 3}, {49, 2}, {52, 6},
  };
  const auto lines = printed_explanation();
  ASSERT_EQ(lines.size(), 57u);
  // Has 58 entries so that line numbers 1 to 57 index it directly; entry 0 is not used. Lines
  // named by neither table stay 0 and must be empty.
  std::vector<int> kind(58, 0);  // 0 empty, 1 heading, 2 first body line, 3 continuation
  for (const Heading& h : headings) {
    kind[std::size_t(h.line)] = 1;
    EXPECT_EQ(lines[std::size_t(h.line - 1)].indent, h.indent);
    EXPECT_EQ(lines[std::size_t(h.line - 1)].text, h.text);
  }
  for (const auto& [first, count] : paragraphs)
    for (int l = 0; l < count; ++l) kind[std::size_t(first + l)] = l == 0 ? 2 : 3;
  for (int n = 1; n <= 57; ++n) {
    SCOPED_TRACE("line " + std::to_string(n));
    const PrintedLine& line = lines[std::size_t(n - 1)];
    // Kind 1 has no case because the headings were already compared in full above.
    switch (kind[std::size_t(n)]) {
      case 0:
        EXPECT_EQ(line.indent, 0);
        EXPECT_EQ(line.text, "");
        break;
      case 2:
      case 3:
        EXPECT_EQ(line.indent, kind[std::size_t(n)] == 2 ? 11 : 8);
        EXPECT_LE(line.indent + int(line.text.size()), 65);
        EXPECT_FALSE(line.text.empty() || line.text.front() == ' ' || line.text.back() == ' ');
        expect_quoted_words(line.text);
        break;
    }
  }
  const std::string_view last = lines[56].text;
  EXPECT_NE(last.find("CRITICAL"), std::string_view::npos);
  EXPECT_NE(last.find("ZERO"), std::string_view::npos);
}

class ExplanationTest : public ::testing::Test {
 protected:
  // Queues one key per character. The tilde stands in for a key that has no character of its own,
  // so the case tables can stay plain strings.
  void keys(const std::string& chars) {
    for (char c : chars) {
      if (c == '~')
        host.press(key::extended(59));  // F1: an extended key
      else
        host.type(std::string(1, c));
    }
  }

  // Whether the page box holds exactly page n (1-5) in its colours.
  void expect_page(int n) {
    SCOPED_TRACE("page " + std::to_string(n));
    const bool colour = con.colour();
    const Pair text = colour ? Pair{14, 1} : Pair{7, 0};
    const int white_bg = text.bg;
    const ExplanationPage& page = explanation_pages()[std::size_t(n - 1)];
    // Has 26 rows so that screen rows 1 to 25 index it directly. Columns within a row start at 0,
    // hence the col - 1 when a line is placed.
    std::vector<std::string> rows(26, std::string(80, ' '));
    for (const auto& [colours, t] : page.lines)
      rows[std::size_t(t.row)].replace(std::size_t(t.col - 1), t.text.size(), t.text);
    std::set<std::pair<int, int>> white;
    for (const auto& [colours, w] : page.letters) white.insert({w.row, w.col});
    EXPECT_EQ(text_at(con, 5, 12, 1), "\xC9");
    EXPECT_EQ(text_at(con, 21, 69, 1), "\xBC");
    EXPECT_EQ(con.cell(5, 12).fg, text.fg);
    EXPECT_EQ(con.cell(5, 12).bg, text.bg);
    for (int r = 6; r <= 20; ++r) {
      // Offset 12 and length 56 are columns 13 to 68, the inside of the box. Blank rows and
      // margins are compared too, so leftover text fails the check.
      EXPECT_EQ(text_at(con, r, 13, 56), rows[std::size_t(r)].substr(12, 56)) << r;
      for (int c = 13; c <= 68; ++c) {
        const Cell& cell = con.cell(r, c);
        const bool is_white = white.count({r, c}) > 0;
        EXPECT_EQ(cell.fg, is_white ? 15 : text.fg) << r << "," << c;
        // White letters change only the foreground; their background stays that of the surrounding
        // text.
        EXPECT_EQ(cell.bg, is_white ? white_bg : text.bg) << r << "," << c;
      }
    }
    EXPECT_EQ(text_at(con, 22, 22, int(kHint.size())), kHint);
    EXPECT_EQ(con.cell(22, 22).fg, colour ? 14 : 7);
    EXPECT_EQ(con.cell(22, 22).bg, 0);
  }

  // Builds the whole byte stream: printer setup, three blank lines unless single sheets are used,
  // the indented lines, then a form feed. An empty line comes out as a bare CR LF.
  std::string expected_printout(const std::string& setup, bool leading_lines) {
    std::string out = setup;
    if (leading_lines) out += "\r\n\r\n\r\n";
    for (const PrintedLine& line : printed_explanation())
      out += std::string(std::size_t(line.indent), ' ') + std::string(line.text) + "\r\n";
    return out + "\f";
  }

  TempDir dir;
  // The order of these members matters: the console and print channel are built on the host, and
  // the program on both, and C++ initialises members in declaration order.
  ScriptedHost host;
  Console con{host};
  PrintChannel printer{host};
  MainProgram program{con, printer};
};

TEST_F(ExplanationTest, OutputQuestionInBothDisplayModes) {
  struct Case {
    int display;
    Pair box;
  };
  for (const Case& c : {Case{4, {15, 4}}, Case{2, {15, 4}}, Case{1, {0, 7}}}) {
    con.set_display_mode(DisplayMode(c.display));
    host.type("\x1b");
    EXPECT_EQ(explain_biorhythm(program), Step::return_to_main_menu);
    EXPECT_EQ(text_at(con, 12, 20, 1), "\xC9");
    EXPECT_EQ(text_at(con, 17, 60, 1), "\xBC");
    EXPECT_EQ(text_at(con, 13, 21, 39), std::string(39, ' '));
    EXPECT_EQ(text_at(con, 14, 24, 33), "Display to (S)creen or (P)rinter?");
    EXPECT_EQ(text_at(con, 16, 33, 15), "<ESC> to cancel");
    for (const auto& [r, col] : {std::pair{12, 20}, {14, 24}, {16, 47}, {15, 59}}) {
      EXPECT_EQ(con.cell(r, col).fg, c.box.fg) << c.display << " " << r << "," << col;
      EXPECT_EQ(con.cell(r, col).bg, c.box.bg) << c.display << " " << r << "," << col;
    }
  }
}

TEST_F(ExplanationTest, EachPageIsDrawnOnABlankBoxUnderTheKeyHint) {
  for (int display : {4, 0}) {
    con.set_display_mode(DisplayMode(display));
    for (int n = 1; n <= 5; ++n) {
      SCOPED_TRACE(display);
      // Stale text inside the box and on the hint row must not show through.
      con.set_colours({7, 0});
      // Covers columns 11 to 70, one beyond the box border on each side.
      for (int r = 5; r <= 22; ++r) con.at(r, 11, std::string(60, '#'));
      // S opens page 1 and each space moves on one page, so page 3 takes "s" and two spaces. The
      // script then runs out with that page still on screen.
      host.type("s" + std::string(std::size_t(n - 1), ' '));
      EXPECT_THROW(explain_biorhythm(program), ScriptEnded);  // waiting on page n
      expect_page(n);
    }
  }
}

TEST_F(ExplanationTest, KeyPaths) {
  struct Case {
    std::string keys;  // '~' is an extended key
    Step step;
    int bells;
    int last_page;  // 0: no page shown
  };
  // At the question a wrong key rings the bell: q, 7, Enter and F1 give four before ESC leaves. On
  // a page any key but M moves on silently, ESC included, so "s x~M" goes through pages 2, 3 and 4
  // before M leaves. After page 5 any key returns to the menu.
  const Case cases[] = {
      {"\x1b", Step::return_to_main_menu, 0, 0},
      {"q7\r~\x1b", Step::return_to_main_menu, 4, 0},
      {"sm", Step::return_to_main_menu, 0, 1},
      {"S M", Step::return_to_main_menu, 0, 2},
      {"s x~M", Step::return_to_main_menu, 0, 4},
      {"s \r~ m", Step::return_to_main_menu, 0, 5},
      {"s    x", Step::return_to_main_menu, 0, 5},
      {"s\x1b\x1b\x1b\x1b\x1b", Step::return_to_main_menu, 0, 5},
      {"x\x1b", Step::return_to_main_menu, 1, 0},
      {"p\x1b", Step::abandon_to_main_menu, 0, 0},
      {"P\x1b", Step::abandon_to_main_menu, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // The host's count carries over from one case to the next, so it is cleared here.
    host.bells = 0;
    keys(c.keys);
    EXPECT_EQ(explain_biorhythm(program), c.step);
    EXPECT_EQ(host.bells, c.bells);
    EXPECT_EQ(host.pending_inputs(), 0u);
    if (c.last_page > 0) {
      const ScreenText& first = explanation_pages()[std::size_t(c.last_page - 1)].lines[0].text;
      EXPECT_EQ(text_at(con, first.row, first.col, int(first.text.size())), first.text);
    }
  }
  // Covers all the cases together, including the two that choose the printer and then press ESC at
  // the readiness prompt.
  EXPECT_TRUE(host.printed.empty());
}

TEST_F(ExplanationTest, MenuKeyWLeadsToTheQuestion) {
  // The S makes start-up skip the logo. With the logo up, the W queued below would be used to
  // dismiss it and never reach the menu.
  dir.write("FORECAST.DAT", "S");
  host.type("w");
  EXPECT_EQ(redraw_main_menu(program), Step::explanation);
  host.type("W\x1bx");  // the question's ESC goes back to the menu, where x ends
  run_main_program(program);
  EXPECT_EQ(host.pending_inputs(), 0u);
  EXPECT_EQ(host.bells, 0);
}

TEST_F(ExplanationTest, PrintoutBytesByPrintStyle) {
  struct Case {
    std::string style;  // TYPESTYL.DAT, "" when missing
    std::string port;   // PRNTPORT.DAT, "" when missing
    int device;
    std::string setup;
    bool single_sheet;
  };
  // Order matters: files written by one case stay for the next, so the cases that need a file to
  // be missing come first. The third setup string is split in two because E is a hex digit and
  // would otherwise be read as part of the \x1b escape.
  const Case cases[] = {
      {"", "", 1, "\x1b@", false},
      {"4", "", 1, "\x1b@", true},
      {"5", "2", 2,
       "\x1b"
       "E",
       false},
      {"9", "3", 3, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    // Pads the one-character setting to 128 bytes.
    if (!c.style.empty()) dir.write("TYPESTYL.DAT", c.style + std::string(127, ' '));
    if (!c.port.empty()) dir.write("PRNTPORT.DAT", c.port + std::string(127, ' '));
    host.printed.clear();
    host.printer_jobs = 0;
    con.set_display_mode(DisplayMode(0));
    host.type("p ");
    EXPECT_EQ(explain_biorhythm(program), Step::abandon_to_main_menu);
    // One entry in total shows that no other port received anything.
    EXPECT_EQ(host.printed.size(), 1u);
    EXPECT_EQ(host.printed[c.device], expected_printout(c.setup, !c.single_sheet));
    EXPECT_EQ(host.printer_jobs, 1);
    EXPECT_EQ(program.single_sheet, c.single_sheet);
    // The explanation's readiness panel, black on grey in monochrome.
    EXPECT_EQ(text_at(con, 12, 21, 39), "   Please make sure the printer is:    ");
    EXPECT_EQ(con.cell(12, 21).fg, 0);
    EXPECT_EQ(con.cell(12, 21).bg, 7);
  }
}

// The host accepts 100 bytes and then fails once. The second space retries, and the job is sent
// again from its first byte, so the port holds the 100-byte fragment followed by a complete copy.
// Only the completed attempt counts as a printer job.
TEST_F(ExplanationTest, AFailedPrintoutStartsAgainFromItsBeginning) {
  const std::string whole = expected_printout("\x1b@", true);
  host.printer_fail_after = 100;
  host.type("p  ");
  EXPECT_EQ(explain_biorhythm(program), Step::abandon_to_main_menu);
  EXPECT_EQ(host.printed[1], whole.substr(0, 100) + whole);
  EXPECT_EQ(host.printer_jobs, 1);

  host.printed.clear();
  // Set again because the first failure used it up: the retry above went through in full.
  host.printer_fail_after = 100;
  host.type("p \x1b");  // given up after the failure
  EXPECT_EQ(explain_biorhythm(program), Step::abandon_to_main_menu);
  EXPECT_EQ(host.printed[1], whole.substr(0, 100));
  EXPECT_EQ(text_at(con, 20, 20, 42), " PRINTER IS NOT RESPONDING - PLEASE CHECK ");
}

}  // namespace
}  // namespace kv
